/* Message files: numbered message texts kept out of the program in compiled files (.kmb,
   made by kvmsgc), found along TDIR and looked up by number.

   A message file is opened once per name and stays open; a second open of the same name
   gives the same file with one more reference. Texts are read on demand and the last 80
   used are kept. The library's own messages live in kvlib.kmb (kvMsgLibFile).

   Switches, read at every open: KV_MSGFILEDBG (a message missing from a file other than
   kvlib's gives a placeholder text instead of an error) and KV_MSGNOVERSION (a failed
   version test is only a warning). */
#ifndef KVLIB_KVMSG_H
#define KVLIB_KVMSG_H

#include <kvlib/kverr.h>

#include <stdarg.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kvMsgFileT kvMsgFileT;

/* A consumer receives a text and answers what the fetching routine returns. The text is
   the library's: copy what you keep. */
typedef int (*kvMsgConsumerT)(void *data, const char *text);

/* name is the file's name without ".kmb"; the other texts may be absent. The file's
   product and version strings must equal product and version when given, and its version
   numbers lie between minimum and maximum ("MAJOR.MINOR.PATCH"). */
kvMsgFileT *kvMsgFileOpen(const char *name, const char *product, const char *version,
                          const char *minimum, const char *maximum);
void kvMsgFileClose(kvMsgFileT *f);
const char *kvMsgGetFilename(kvMsgFileT *f);
/* The library's own message file, opened at the first need and never closed. */
kvMsgFileT *kvMsgLibFile(void);

/* The raw text of message `number` (with its severity tag). */
int kvMsgText(kvMsgFileT *f, int number, kvMsgConsumerT consumer, void *data);
/* The text formatted with the arguments by kvSprintfVa. */
int kvMsgGenerateVa(kvMsgFileT *f, int number, kvMsgConsumerT consumer, void *data, va_list ap);
/* The formatted text in a shared buffer that the next call overwrites. */
const char *kvMsgGenerate(kvMsgFileT *f, int number, va_list ap);

/* Parts of "MAJOR.MINOR.PATCH", each -1 when absent; a part counts its first five digits.
   A header line "#define NAME NUMBER /\* "text" *\/" is read at its quoted text. */
void kvMsgParseVersion(const char *text, int *major, int *minor, int *patch);
/* Removes one level of quotes (" or ') and C escapes; out holds size bytes. */
void kvUnquote(const char *text, char *out, int size);

/* Errors whose text comes from a message file: the text's severity tag gives the
   severity, the file's name the facility. A text without a well-formed tag gives a chain
   led by the library's message 1101, 1104, 1106 or 1107. */
kvErrT *kvErrBuildVa(const char *context, kvMsgFileT *file, int number, va_list ap);
kvErrT *kvErrBuild(const char *context, kvMsgFileT *file, int number, ...);
KV_NORETURN void kvErrThrowMsg(int mask, const char *context, kvMsgFileT *file, int number, ...);

#ifdef __cplusplus
}
#endif

#endif
