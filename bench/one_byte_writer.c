/* device_pace_bench's physical limit: writes COUNT bytes one byte a call, as a guest's
 * polled output hands them on, to a tty (a pty) or to a TCP peer on 127.0.0.1 with the
 * socket options navo's network port uses (the host's defaults: Nagle's rule on). Blocking
 * writes, as a plain program makes them. Prints "BYTES SECONDS PROCESSOR_SECONDS".
 *
 *   one_byte_writer tty PATH COUNT
 *   one_byte_writer tcp PORT COUNT
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec / 1e9;
}

static double ProcessorSeconds(void) {
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (double)(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (double)(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

static int OpenTty(const char* path) {
    int fd = open(path, O_WRONLY | O_NOCTTY);
    struct termios t;
    if (fd >= 0 && tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
    return fd;
}

static int Connect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    struct sockaddr_in a;
    memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons((unsigned short)port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd >= 0 && connect(fd, (struct sockaddr*)&a, sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

int main(int argc, char** argv) {
    if (argc != 4 || (strcmp(argv[1], "tty") != 0 && strcmp(argv[1], "tcp") != 0)) {
        fprintf(stderr, "usage: %s tty PATH COUNT | tcp PORT COUNT\n", argv[0]);
        return 2;
    }
    const int tcp = strcmp(argv[1], "tcp") == 0;
    const long count = atol(argv[3]);
    const int fd = tcp ? Connect(atoi(argv[2])) : OpenTty(argv[2]);
    if (fd < 0) {
        perror(argv[2]);
        return 1;
    }
    const double start = Now(), startCpu = ProcessorSeconds();
    for (long i = 0; i < count; ++i) {
        const char c = (char)i;
        const ssize_t n = tcp ? send(fd, &c, 1, MSG_NOSIGNAL) : write(fd, &c, 1);
        if (n != 1) {
            perror("write");
            return 1;
        }
    }
    printf("%ld %.3f %.3f\n", count, Now() - start, ProcessorSeconds() - startCpu);
    close(fd);
    return 0;
}
