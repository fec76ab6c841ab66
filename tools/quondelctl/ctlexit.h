#pragma once
// quondelctl's exit status: 0 success, 1 the model refused (a file that does not open, a
// position out of range, a failed save, a check that found something), 2 a usage error
// (unknown command or option, missing or surplus arguments, a malformed value).

enum CtlExit { kExitOk = 0, kExitRefused = 1, kExitUsage = 2 };
