// Test helpers for message files and typed data files: catching what the library raises.
#ifndef TESTS_KVLIB_KVMSGTEST_H
#define TESTS_KVLIB_KVMSGTEST_H

#include <kvlib/kverr.h>

#include <gtest/gtest.h>

#include <string>

namespace kvtest {

// What reached a handler frame: the first error's number and facility, the terse text of
// the whole chain, and the class of the raise.
struct Caught {
    bool caught = false;
    int number = 0;
    std::string facility;
    std::string text;
    int mask = 0;
};

template <class Body>
Caught catchIn(Body body)
{
    Caught c;
    kvErrProtect(kvErrClassAll, body, [&](kvErrT *chain, int raised) {
        c.caught = true;
        c.number = kvErrNumber(chain);
        c.facility = kvErrFacility(chain) ? kvErrFacility(chain) : "";
        c.text = kvErrText(chain, kvErrCntxT::StatusLine);
        c.mask = raised;
        kvErrRelease(chain);
    });
    return c;
}

} // namespace kvtest

#endif
