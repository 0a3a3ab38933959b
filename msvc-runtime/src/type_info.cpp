// type_info's function table and this module's cache of undecorated names.
// Every RTTI record the compiler writes starts with a pointer to type_info's table,
// ??_7type_info@@6B@: defining a constructor (which nothing calls) makes the
// compiler write it here.
#include <vcruntime_typeinfo.h>

#include <windows.h>

// vcruntime140.dll keeps the names that name() makes in an interlocked list.
struct __type_info_node {
    SLIST_HEADER _Header;
};

__type_info_node __type_info_root_node{};

type_info::type_info(__rt_type_info_table*) noexcept {}

type_info::~type_info() noexcept {}

extern "C" void __cdecl __rt_release_type_names(void) {
    __std_type_info_destroy_list(&__type_info_root_node);
}
