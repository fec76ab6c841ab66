/* The runtime library. */
#ifndef KVLIB_KVLIB_H
#define KVLIB_KVLIB_H

#include <kvlib/kvresult.h>
#include <kvlib/kvmem.h>
#include <kvlib/kvexit.h>
#include <kvlib/kvstr.h>
#include <kvlib/kvpath.h>
#include <kvlib/kvfile.h>
#include <kvlib/kvtdir.h>
#include <kvlib/kvhash.h>
#include <kvlib/kvregexp.h>
#include <kvlib/kvfmt.h>
#include <kvlib/kverr.h>
#include <kvlib/kvdufsb.h>
#include <kvlib/kvmsg.h>

#endif
