#pragma once

#include "CrfLineParser.h"

#include <string_view>
#include <vector>

// A faster way to split the reader's data lines, for the plain quoting
// that every file the writer makes has:
// - every double quote that opens a value begins its field;
// - every double quote that closes one is followed, past blanks and tabs,
//   by a comma or the end of the fields;
// - no other double quote, and no line longer than CrfLineMasks::MaxBytes.
// Such a line is classified at once into bit masks of its quotes, commas
// and blanks, and its fields are picked out by position. Every other line
// is split by CrfLine::splitDataLine, which gives the same fields on the
// lines taken here and stays the reference.
namespace CrfFastLine {

// How lines are classified. Reference takes no line, so that everything is
// split by CrfLine::splitDataLine.
enum class Kernel { Reference, Portable, Sse2, Avx2 };

const char *kernelName(Kernel kernel);

// The kernels this build can run on this processor, Reference first.
std::vector<Kernel> availableKernels();

// The fastest of availableKernels(): chosen once, at run time.
Kernel bestKernel();

// The kernel splitDataLine uses; bestKernel() unless changed. Benchmarks
// and tests compare the kernels in one run by changing it.
Kernel activeKernel();
void setActiveKernel(Kernel kernel);

// Splits `rawLine` as CrfLine::splitDataLine does and returns true when its
// quoting is plain; returns false, leaving `fields` unspecified, otherwise.
// `readableAfter` bytes after the line may be read too (none are changed),
// which spares copying its end: the rest of the buffer a reader holds.
bool splitPlainLine(std::string_view rawLine, std::vector<CrfLine::DataField> &fields, Kernel kernel,
                    std::size_t readableAfter = 0);

// The fields of a data line, as CrfLine::splitDataLine gives them: through
// splitPlainLine with the active kernel, through CrfLine::splitDataLine
// when it does not take the line.
void splitDataLine(std::string_view rawLine, std::vector<CrfLine::DataField> &fields, std::size_t readableAfter = 0);

} // namespace CrfFastLine
