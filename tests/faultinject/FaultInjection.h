// The interface of the preloaded fault library (FailingFileCalls.cpp): what a program
// calls to start and stop counting file calls, and what it learns afterwards.
// Configured through the environment, read when armed:
//   GORVANE_FAULT_CALL=N          the N-th counted call fails (1-based; 0 or unset: none)
//   GORVANE_FAULT_STOP=N          the process stops itself (SIGSTOP) before its N-th counted
//                                 call, for the parent to kill it there (0 or unset: never)
//   GORVANE_FAULT_NAMED=CALL,...  the first call named CALL ("rename", "fsetxattr", ...; several
//                                 names separated by commas) fails instead of the N-th (with
//                                 persist: every one of them)
//   GORVANE_FAULT_ERRNO=E         the failed call sets errno E instead of its usual error
//   GORVANE_FAULT_MODE=persist    every counted call from the N-th on fails (default: once)
//   GORVANE_FAULT_FULL=quota      failures are those of a full quota: EDQUOT from each call
//                                 that can meet one (an open that creates, fchown, write,
//                                 fallocate, fsync); default: a full disk's ENOSPC from
//                                 write and fallocate; EIO from every other call
//   GORVANE_FAULT_WRITE_LIMIT=K   each counted write passes at most K bytes, so that a
//                                 save takes several writes and can fail between them
// Read when the library is loaded, whether or not the program ever arms it:
//   GORVANE_FAULT_JOURNAL=FILE    every interposed call, on any thread, from then on is
//                                 appended to FILE, one line each, in the order made:
//                                 CALL TAB RESULT TAB ERRNO TAB PATH TAB TO-PATH. CALL is
//                                 the name a plan fails it by, or "open-truncate" for an
//                                 open with O_TRUNC; ERRNO is 0 unless RESULT is negative;
//                                 PATH is the file the call touched (for a descriptor, the
//                                 kernel's name for it at the call); TO-PATH is a rename's
//                                 new name, else empty
#pragma once

constexpr const char* kFaultArmSymbol = "gorvaneFaultArm";
constexpr const char* kFaultDisarmSymbol = "gorvaneFaultDisarm";

struct FaultReport {
    int callsCounted; // interposed calls (open, write, fstat, ...) made while armed
    int faultsInjected;
    char firstFault[16]; // the call that failed first: "open", "fsync-folder", ...; empty for none
    int firstFaultErrno;
    bool renamedBeforeFault; // a rename went through while armed, before any call failed
    bool wroteBeforeFault;   // a write put bytes somewhere while armed, before any call failed
};

using FaultArmFunction = void (*)();
using FaultDisarmFunction = FaultReport (*)();
