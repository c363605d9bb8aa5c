// The one error type that a conversion lets out to its caller.
#pragma once

#include <stdexcept>
#include <string>

namespace lorvane::platform {

// A failure that ends a conversion: a file that cannot be opened, read,
// created or written, or a value that a converter cannot do without. The
// window and the command-line tool turn it into their fixed messages; `what()`
// says in plain words what went wrong, for the command line's details.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace lorvane::platform
