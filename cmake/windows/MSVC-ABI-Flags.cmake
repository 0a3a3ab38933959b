# What every Windows build with the Microsoft C++ ABI shares, whichever compiler
# makes it (clang-cl here, MSVC on a maintainer's machine): the game's loader passes
# std::string, std::function and std::shared_ptr by value to and from plug-ins, so
# both sides need the same shared runtime (/MD, never /MT: the other module frees
# what it is given), the release library layout (_ITERATOR_DEBUG_LEVEL 0 in every
# configuration) and RTTI. Never the macro _BAKKESMOD: it turns the SDK's
# declarations to the loader's side.
set(CMAKE_MSVC_RUNTIME_LIBRARY MultiThreadedDLL)
set(CMAKE_C_FLAGS_INIT "/D_ITERATOR_DEBUG_LEVEL=0 /Brepro")
set(CMAKE_CXX_FLAGS_INIT "/EHsc /GR /D_ITERATOR_DEBUG_LEVEL=0 /Brepro")
# No time stamps in the images, and the debug record names the PDB file alone,
# not the build folder: the same sources give the same bytes wherever they build.
set(gorvane_msvc_abi_link_flags "/Brepro /pdbaltpath:%_PDB%")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${gorvane_msvc_abi_link_flags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${gorvane_msvc_abi_link_flags}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${gorvane_msvc_abi_link_flags}")
