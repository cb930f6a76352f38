// The case reader on any bytes: it returns a case or a message, never both and never neither, and
// never crashes, reads out of bounds or overflows. A case it returns is written and read back to
// the same case, and written again to the same bytes: what the window saves is what it opens.
#include "cases/case.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fault(const char* what, const QByteArray& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's size, so that AddressSanitizer sees a read past its end.
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const cases::Reading reading = cases::read(bytes);
    if (bool(reading.value) == !reading.message.isEmpty())
        fault(reading.value ? "a case read with a message" : "a refusal without a message",
              reading.message.toUtf8());
    if (!reading.value)
        return 0;
    const cases::Case& c = *reading.value;
    if (c.inputs.configuration < 1 || c.inputs.configuration > 4
        || (c.inputs.fluid != "Air" && c.inputs.fluid != "Water"))
        fault("a case read with a configuration or fluid that does not exist", bytes);
    if (!thermal::modelOf(thermal::text(c.inputs.model)))
        fault("a case read with a model that does not exist", bytes);
    for (const thermal::Stream s : {thermal::Stream::Inner, thermal::Stream::Annulus})
        if (!thermal::fluids::kindOf(c.inputs.streams[s].fluid) || !thermal::flowOf(c.inputs.streams[s].flow))
            fault("a case read with a stream's fluid or flow that does not exist", bytes);
    for (int i = 0; i < thermal::fieldCount; ++i)
        if (!cases::formHas(c.inputs.configuration, thermal::Field(i)) && !c.inputs.text[i].empty())
            fault("a case read with a text in a field its form does not have", bytes);

    const QByteArray written = cases::write(c);
    const cases::Reading again = cases::read(written);
    if (!again.value)
        fault("a case written is refused when read back", again.message.toUtf8() + "\n" + written);
    if (!(*again.value == c))
        fault("a case written reads back as another case", written);
    if (cases::write(*again.value) != written)
        fault("a case written twice gives other bytes", written);
    // Version 1 exactly for the cases that older programs calculate the same.
    if (written.contains("\n    \"version\": 1,\n") == cases::needsVersion2(c))
        fault("a case written in the wrong version", written);
    return 0;
}
