#include "tools/manual_sections.h"

namespace tools {

namespace {

// Written in roff already: every "-" that prints as a hyphen or minus is "\-".
constexpr const char* OUTCOME_RECORD = R"roff(.SH "OUTCOME RECORD"
Unless a help screen or a usage error ends it first, a run ends with one outcome record, a
JSON object written to standard error with no line break after its closing brace.
It has three keys:
.TP
.B content_type
the media type of the answer, or \fBapplication/json\fR for a failure found by the program;
.TP
.B response
the decoded answer: a JSON value, a text, or for a file answer
\fBattachment; filename=\fR followed by the name it was saved under;
.TP
.B status
the HTTP status of the answer, or the status the program gives a failure.
.PP
Keys are sorted at every depth, each member stands on a line of its own indented by four
spaces per level, and every character beyond ASCII is written as a \fB\eu\fR escape, so the
record is pure ASCII.
A record that holds bytes which are not text is written in a one\-line plain form instead.
With \fB\-c\fR the record of an answer is written in blue and that of a failure in red.
.PP
A failure becomes a record too: a refused value gives status 400 with the failure's message
as the response, a failure answer of the server keeps its status, and any other failure
(no command named, no connection, an answer beyond the size limit) gives status 500.
When the answer is a file (support logs, CSV reports and logs), its body is saved in the
working directory under the last path component of the name that the server's
Content\-Disposition header gives; an existing file of that name is overwritten.
)roff";

constexpr const char* EXIT_STATUS = R"roff(.SH "EXIT STATUS"
The exit status is the record's \fBstatus\fR, the HTTP status of the answer, handed to the
system unchanged.
A shell keeps its low eight bits only, so it shows 404 as 148 and 500 as 244.
A status whose low eight bits are 0 (256, 512, 768) would show as 0, the status of success,
so such a run exits with 1 instead; its record still holds the real status.
.TP
.B 0
a help screen was written to standard output;
.TP
.B 1
the run failed before the command ran (no record is written), or the status's low eight bits
are 0;
.TP
.B 2
a usage error was written to standard error (no record);
.TP
.I other
the status of the outcome record.
)roff";

constexpr const char* CONFIGURATION_FILE = R"roff(.SH "CONFIGURATION FILE"
Options typed on every run can live in \fBvellox_api_client.cfg\fR in the working directory.
It is read once per run and never written.
.TP
.B [arguments]
option names without their dashes (\fBhost\fR, \fBaccess_token\fR, \fBrequest_timeout\fR,
\fBapi_version\fR, \fBmedia_type\fR, any query or body option), each with one value; the
flags \fBskip_ssl_verification\fR, \fBc\fR and \fBcolor\fR take a boolean word
(\fB1\fR, \fByes\fR, \fBtrue\fR, \fBon\fR or \fB0\fR, \fBno\fR, \fBfalse\fR, \fBoff\fR,
in any letter case) and add the flag when true.
.TP
.B [logging]
\fBlog_level\fR: \fBDEBUG\fR, \fBINFO\fR, \fBWARNING\fR (or \fBWARN\fR), \fBERROR\fR,
\fBCRITICAL\fR or \fBNOTSET\fR, in capitals.
.PP
Each default is appended to the end of the command line, after the command, unless that
option's exact token was typed as an item of its own; a token joined to its value by
\fB=\fR, or abbreviated, does not count, and the appended default, standing later, wins.
Every key of \fB[arguments]\fR is appended whether or not the command has that option, so
an option the command lacks ends the run with a usage error: once \fBaccess_token\fR is in
the file, the token commands (which have no \fB\-\-access_token\fR) refuse to run.
.PP
An entry is a key, \fB=\fR or \fB:\fR, and the value; keys are read in lower case; a line
whose first character other than white space is \fB#\fR or \fB;\fR is a comment; a line
indented deeper than the entry above continues its value.
The entries of a section named \fBDEFAULT\fR are seen in every other section.
\fB%(\fR\fIkey\fR\fB)s\fR in a value stands for the value of that key and \fB%%\fR for one
percent sign; a value whose references would make it longer than 1 MiB (1048576 bytes), or
follow more than 1048576 references, is refused and left out, and the run goes on with the
rest of the file.
The whole file is refused when an entry comes before any section header, a section or a key
of one section occurs twice, or a line is none of these kinds.
A file that cannot be read is logged with the reader's reason and its lines quoted, the
value of a line that may hold a credential written as \fB********\fR.
The commented example \fBvellox_api_client.cfg.example\fR shows every key.
)roff";

constexpr const char* LOG_FILE = R"roff(.SH "LOG FILE"
Every run appends to \fBvellox_api_client.log\fR in the working directory: its start, the
command line, the request and the outcome record, one line per message in the form
.PP
.EX
YYYY\-MM\-DD hh:mm:ss,mmm:[THREAD] LEVEL:  ROUTINE(FILE:LINE)  MESSAGE
.EE
.PP
at the level \fBINFO\fR unless the configuration file sets another.
At 1 MiB (1048576 bytes) the file is rotated into \fBvellox_api_client.log.1\fR (the newest)
up to \fBvellox_api_client.log.20\fR (the oldest).
Runs started side by side in one directory share the file without losing lines: one run at
a time rotates, holding an advisory lock on the file while it renames, and a run whose file
was rotated away by another carries on in the new file.
.SS Masking
Credential values never reach the log: they are written as \fB********\fR.
Masked are the values of options, fields and keys whose names hold \fBpassword\fR,
\fBsecret\fR, \fBtoken\fR or \fBkey\fR; the \fBAuthorization\fR,
\fBProxy\-Authorization\fR, \fBCookie\fR and \fBSet\-Cookie\fR headers; the Slack
\fBwebhook_url\fR and the generic webhook's \fBurl\fR, which are secret addresses; and the
password of any URL (\fBhttp://user:********@proxy:3128\fR).
An error message about a credential's value names the option and the fault, never the
value, on standard error as well.
)roff";

constexpr const char* ENVIRONMENT = R"roff(.SH ENVIRONMENT
.TP
.B VELLOX_CA_BUNDLE
the path of a PEM file whose certificates are trusted in addition to the shipped bundle.
A missing or unreadable file, or one with no certificate, ends the run with a record of
status 500 that names the variable and the path; nothing is sent.
.TP
.B VELLOX_MAX_ANSWER_BYTES
the most bytes the body of an answer may have; every answer is held in memory whole (a file
answer too, before it is saved), and by default the limit is half of the machine's physical
memory.
An answer whose Content\-Length is above the limit is refused before its body is read, and a
body of unknown length that outgrows it stops the transfer; either way the run ends with a
record of status 500 whose text names the variable and the limit, and no file is saved.
A body of exactly the limit is read.
The value is a positive whole number of bytes in decimal digits alone (\fB100000\fR, not
\fB1e5\fR, \fB100k\fR or an empty value); any other value ends the run with a record of
status 500 that names the variable, and no request is sent.
A number beyond what memory can address means no bound.
.TP
.BR https_proxy ", " HTTPS_PROXY ", " all_proxy ", " ALL_PROXY
the HTTP proxy that requests go through, in a \fBCONNECT\fR tunnel; the first of these
that holds a value decides (an empty variable counts as not set).
The value is \fB[http://][\fR\fIuser\fR\fB[:\fR\fIpassword\fR\fB]@]\fR\fIhost\fR\fB[:\fR\fIport\fR\fB]\fR,
port 1080 when none is given; the credentials are percent\-decoded and sent to the proxy
alone, as Basic authorisation.
SOCKS and \fBhttps://\fR proxies are refused with an error.
\fBhttp_proxy\fR is not read: the API is HTTPS only.
.TP
.BR no_proxy ", " NO_PROXY
servers reached without the proxy: \fB*\fR for every server, otherwise a list separated by
commas or spaces, where a name matches itself and its subdomains (\fBexample.com\fR and
\fB.example.com\fR match \fBapi.example.com\fR, not \fBbadexample.com\fR) and an IP address
matches itself, or its network with \fB/\fR\fIbits\fR (\fB10.0.0.0/8\fR, \fB::1\fR,
\fB2001:db8::/32\fR).
\fBno_proxy\fR is read first; an empty value counts as not set.
)roff";

constexpr const char* FILES = R"roff(.SH FILES
.TP
.B vellox_api_client.cfg
the configuration file, in the working directory; optional.
.TP
.BR vellox_api_client.log ", " vellox_api_client.log.1 " ... " vellox_api_client.log.20
the log file and its rotated copies, in the working directory.
.TP
.B libvellox_tls_module.so
the HTTPS layer, which must lie in the program's own folder; it is loaded by the first
request only.
.TP
.I share/vellox_api_client/vellox_api_client.cfg.example
the commented example configuration, under the installation prefix (\fB/usr\fR for the
Debian package, \fB/usr/local\fR by default).
.TP
.I share/vellox_api_client/demo_server.cfg
the sign\-in of the local demo server \fBvellox_demo_server\fR.
.PP
Saved file answers are written in the working directory; nothing else is written.
)roff";

}  // namespace

std::string manual_fixed_sections() {
  std::string out;
  for (const char* section : {OUTCOME_RECORD, EXIT_STATUS, CONFIGURATION_FILE, LOG_FILE, ENVIRONMENT, FILES}) {
    out += section;
  }
  return out;
}

}  // namespace tools
