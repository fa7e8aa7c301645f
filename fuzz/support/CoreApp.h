#pragma once

namespace vocaby::fuzz {

// The QCoreApplication that Qt code of the app expects, made once from the
// fuzzer's own arguments (from LLVMFuzzerInitialize), with Qt's warnings
// silenced: fuzzed files are broken on purpose.
void startCoreApp(int *argc, char ***argv);

} // namespace vocaby::fuzz
