/* LD_PRELOAD library for tests of the serial port under wine on a pty pair.
 *
 * A pty has no modem lines, so the ioctls that ask for or set them fail, and wine's comm-event wait then ends at
 * once instead of staying pending. This library answers those ioctls as a port with CTS, DSR, RTS and DTR on would,
 * and passes every other ioctl, and every one that the device answers itself, through unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <sys/ioctl.h>
#include <termios.h>

typedef int (*ioctl_fn)(int, unsigned long, ...);

int ioctl(int fd, unsigned long request, ...) {
  static ioctl_fn real_ioctl;
  va_list args;
  void *argument;
  int result;
  int saved;

  va_start(args, request);
  argument = va_arg(args, void *);
  va_end(args);
  if (real_ioctl == 0) real_ioctl = (ioctl_fn)dlsym(RTLD_NEXT, "ioctl");
  result = real_ioctl(fd, request, argument);
  if (result == 0) return result;
  saved = errno;
  if (saved != ENOTTY && saved != EINVAL) return result;
  switch (request) {
    case TIOCMGET:
      if (argument == 0) return result;
      *(int *)argument = TIOCM_CTS | TIOCM_DSR | TIOCM_RTS | TIOCM_DTR;
      return 0;
    case TIOCMBIS:
    case TIOCMBIC:
    case TIOCMSET:
      return 0;
    default:
      errno = saved;
      return result;
  }
}
