/* The floor of one call, as plainly and fast as it can be written: the least
 * work any implementation of the logger must do for a call datagram.
 *
 *   receive the datagram; find the detect phrase; cut the number;
 *   read teldic.txt whole and memmem the number (name: the rest of the word);
 *   read shigai.txt whole and memmem the number;
 *   drop the list's line at index 100, if there is one, and put the new line
 *   on top;
 *   write the list to a temporary name, fsync, rename over history.txt,
 *   fsync the folder.
 *
 * No toolkit, no window, no thread. The benchmark starts it in a folder with
 * the same files as the logger and times it the same way, from outside.
 *
 * Usage: ringdex_floor PORT    (bound to 127.0.0.1; ends on SIGTERM)
 */
#define _GNU_SOURCE
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static const char kPhrase[] = "Detect call at bri1 from ";

/* The whole file in fresh memory, one read where the file allows. */
static char* read_whole(const char* name, size_t* size) {
  int fd = open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return NULL;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return NULL;
  }
  char* bytes = malloc((size_t)st.st_size + 1);
  ssize_t n = bytes ? read(fd, bytes, (size_t)st.st_size + 1) : -1;
  close(fd);
  if (n < 0) {
    free(bytes);
    return NULL;
  }
  *size = (size_t)n;
  return bytes;
}

static int is_blank(char c) { return (unsigned char)c <= ' ' || c == 0x7F; }

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int sock = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  struct sockaddr_in addr;
  memset(&addr, 0, sizeof addr);
  addr.sin_family = AF_INET;
  addr.sin_port = htons((unsigned short)atoi(argv[1]));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (sock < 0 || bind(sock, (struct sockaddr*)&addr, sizeof addr) != 0) return 1;

  size_t list_size = 0;
  char* list = read_whole("history.txt", &list_size);
  if (!list) list = calloc(1, 1);
  int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);

  for (;;) {
    char datagram[2049];
    ssize_t got = recv(sock, datagram, 2048, 0);
    if (got <= 0) continue;
    datagram[got] = '\0';
    const char* at = strstr(datagram, kPhrase);
    if (!at) continue;
    const char* number = at + sizeof kPhrase - 1;
    size_t length = 0;
    while (length < 20 && number[length] && number[length] != '/' && !is_blank(number[length])) ++length;

    char name[256] = "";
    size_t size = 0;
    char* book = read_whole("teldic.txt", &size);
    if (book && length > 0) {
      const char* hit = memmem(book, size, number, length);
      if (hit) {
        const char* start = hit + length + 1;
        size_t n = 0;
        while (start + n < book + size && !is_blank(start[n]) && n < 200) ++n;
        if (start < book + size) memcpy(name, start, n), name[n] = ' ', name[n + 1] = '\0';
      }
    }
    free(book);
    char* areas = read_whole("shigai.txt", &size);
    if (areas && length > 0) (void)memmem(areas, size, number, length);
    free(areas);

    char line[512];
    time_t now = time(NULL);
    struct tm t;
    localtime_r(&now, &t);
    int line_size = snprintf(line, sizeof line, "%04d/%02d/%02d %02d:%02d:%02d %s%.*s\r\n", t.tm_year + 1900,
                             t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, name, (int)length, number);
    /* The trim: the line at index 100, if there is one, goes. */
    size_t start = 0;
    for (int i = 0; i < 100 && start < list_size; ++i) {
      const char* end = memmem(list + start, list_size - start, "\r\n", 2);
      start = end ? (size_t)(end - list) + 2 : list_size;
    }
    if (start < list_size) {
      const char* end = memmem(list + start, list_size - start, "\r\n", 2);
      const size_t next = end ? (size_t)(end - list) + 2 : list_size;
      memmove(list + start, list + next, list_size - next);
      list_size -= next - start;
    }
    char* longer = malloc(list_size + (size_t)line_size);
    memcpy(longer, line, (size_t)line_size);
    memcpy(longer + line_size, list, list_size);
    free(list);
    list = longer;
    list_size += (size_t)line_size;

    int fd = open(".history.txt.floor", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) continue;
    ssize_t written = write(fd, list, list_size);
    int synced = fsync(fd);
    close(fd);
    if (written != (ssize_t)list_size || synced != 0) continue;
    if (rename(".history.txt.floor", "history.txt") == 0 && folder >= 0) fsync(folder);
  }
}
