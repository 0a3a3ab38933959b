// The .dll of TlsTest.cpp: a thread_local counter in a module loaded at run time.
thread_local int countInDll = 0;

extern "C" __declspec(dllexport) int nextInDll() {
    return ++countInDll;
}
