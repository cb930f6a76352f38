#pragma once
// How the calculation reports that it cannot go on.
//
// Every operation in thermal/ that can fail throws thermal::Failure, and nothing else: an input
// text that is not a number, a division by zero, a logarithm of zero or of a negative number, a
// fractional power of a negative number. The first failure ends the calculation; no partial result
// is ever returned. IEEE arithmetic would quietly turn these into inf or nan, so each such
// operation is checked where it happens (see checked.h). Values that are merely unphysical, and
// inf or nan typed by the user, are not failures: they carry on through the arithmetic; but a
// length or diameter that is not finite is (overall.h), and so is any exchange whose result
// would not be (exchanger.h).
//
// `message` is for the user: it names the field and its text, or the step that failed.
// `fields` marks the inputs the user should look at, by their ids in the list of every input
// (inputs.h): bit(Field), bit(ExchangerInput), bit(Stream, StreamInput), bit(DesignInput), joined
// with `|`.

#include "thermal/inputs.h"

#include <stdexcept>
#include <string>

namespace thermal {

class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message, Marks fields = {})
        : std::runtime_error(message), fields(fields)
    {
    }
    Marks fields;
};

} // namespace thermal
