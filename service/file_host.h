#pragma once

#include "fault.h"
#include "in_use_counter.h"
#include "library.h"
#include "script.h"

#include <httplib.h>

#include <atomic>
#include <optional>
#include <string>

// Serves MP3 files on the file hosts that search results point at: the
// files a test scripted (any host), then, on the library's own host, the
// audio files in the library's index, by their indexed path, and nothing
// else. Answers follow HTTP for files: GET and HEAD only (405 otherwise),
// ETag and Last-Modified on every answer, 304 for a current copy, 206 for
// one satisfiable range and 416 for an unsatisfiable one. A file fault
// shapes how the bytes of the answer go out.
class FileHost {
 public:
  // library may be null: then only scripted files are served. filesHost is
  // compared as NormalizeAuthority gives it. openAnswers counts the answers
  // being sent, from the request until the last byte or the hang-up.
  FileHost(Script& script, const Library* library, std::string filesHost,
           InUseCounter& openAnswers);

  // Answers the request for authority and path (the path as on the wire,
  // still escaped) when a file is there. False, with nothing written to
  // res, when there is no such file. req must outlive the answer's
  // writing: a dropped connection is found through it.
  bool Serve(const std::string& authority, const std::string& path,
             const std::optional<Fault>& fault, const httplib::Request& req,
             httplib::Response& res) const;

  // Answers held back by a stall give up, so the service can stop.
  void Stop() { m_stopping = true; }

 private:
  Script& m_script;
  const Library* m_library;
  std::string m_filesHost;
  InUseCounter& m_openAnswers;
  std::atomic<bool> m_stopping{false};
};
