// The stack probe. Windows commits a thread's stack one page at a time through a
// guard page below the committed part, so a function whose frame is larger than a
// page must touch the pages in order, from the top down, before it uses the frame:
// the compiler calls __chkstk with the frame size in rax before it moves rsp. It
// keeps every register but r10 and r11 and leaves rsp to the caller.
__attribute__((naked)) void __chkstk(void) {
    __asm__ volatile("movq %rsp, %r10\n\t"
                     "addq $8, %r10\n\t" // the caller's rsp: above our return address
                     "movq %r10, %r11\n\t"
                     "subq %rax, %r11\n\t" // the lowest address of the frame
                     "jae 1f\n\t"
                     "xorl %r11d, %r11d\n\t" // a size beyond the address space: probe down to 0
                     "1:\n\t"
                     "andq $-4096, %r10\n\t" // the page the caller's rsp is in is committed
                     "2:\n\t"
                     "cmpq %r11, %r10\n\t"
                     "jbe 3f\n\t"
                     "subq $4096, %r10\n\t"
                     "testb $0, (%r10)\n\t" // touch the next page down
                     "jmp 2b\n\t"
                     "3:\n\t"
                     "ret");
}
