// A lesson clip and the documentation host that serves it over TLS, as the
// media scheme's end-to-end tests need them: a CA made for the run, a
// certificate for docs.tevrando.com and a server that honours one byte range
// per request, as a file server does.
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:https';
import { join } from 'node:path';

/** Writes ca.pem, host.key and host.pem for `host` (the documentation host unless given) into `folder`. */
export function makeCertificates(folder, host = 'docs.tevrando.com') {
  const run = (args) => execFileSync('openssl', args, { cwd: folder, stdio: ['ignore', 'ignore', 'pipe'] });
  run(['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '2', '-subj', '/CN=Zuvo lesson test CA',
    '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign,cRLSign',
    '-keyout', 'ca.key', '-out', 'ca.pem']);
  run(['req', '-newkey', 'rsa:2048', '-nodes', '-subj', `/CN=${host}`, '-keyout', 'host.key', '-out', 'host.csr']);
  writeFileSync(join(folder, 'host.ext'), `subjectAltName=DNS:${host}\nextendedKeyUsage=serverAuth\n`);
  run(['x509', '-req', '-in', 'host.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key', '-CAcreateserial', '-days', '2',
    '-extfile', 'host.ext', '-out', 'host.pem']);
}

/** Encodes `frames` frames of noise (which compresses badly) as a WebM clip at `file`. */
export function makeClip(file, frames = 200) {
  execFileSync('gst-launch-1.0', ['-q', 'videotestsrc', 'pattern=snow', `num-buffers=${frames}`, '!',
    'video/x-raw,width=320,height=240,framerate=25/1', '!', 'vp8enc', 'deadline=1', 'target-bitrate=6000000', '!',
    'webmmux', '!', 'filesink', `location=${file}`], { stdio: ['ignore', 'ignore', 'pipe'] });
}

/** Serves `bytes` at `path` on 127.0.0.1; every request is recorded in `requests`. */
export function serveVideo(bytes, cert, path, requests) {
  const server = createServer({ key: cert.key, cert: cert.cert }, (req, res) => {
    const range = req.headers.range ?? '';
    const m = /^bytes=(\d+)-(\d*)$/.exec(range);
    const record = { method: req.method, path: req.url, range, accept: req.headers.accept, sent: 0 };
    requests.push(record);
    if (req.url !== path) {
      res.writeHead(404).end();
      return;
    }
    if (!m) {
      res.writeHead(200, { 'content-type': 'video/webm', 'content-length': bytes.length }).end(bytes);
      record.sent = bytes.length;
      return;
    }
    const start = Number(m[1]);
    const end = Math.min(m[2] === '' ? bytes.length - 1 : Number(m[2]), bytes.length - 1);
    if (start >= bytes.length || end < start) {
      res.writeHead(416, { 'content-range': `bytes */${bytes.length}` }).end();
      return;
    }
    const part = bytes.subarray(start, end + 1);
    record.sent = part.length;
    res.writeHead(206, {
      'content-type': 'video/webm',
      'content-length': part.length,
      'content-range': `bytes ${start}-${end}/${bytes.length}`,
      'accept-ranges': 'bytes',
    }).end(part);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

/**
 * Calls `found` with the path of the app's media socket once the app started
 * with TMPDIR=`tmp` has made it; answers a function that stops looking.
 */
export function whenMediaSocket(tmp, found) {
  const find = setInterval(() => {
    const folder = readdirSync(tmp).find((name) => name.startsWith('zuvo-media-'));
    const path = folder && join(tmp, folder, 'player.sock');
    if (!path || !existsSync(path)) return;
    clearInterval(find);
    found(path);
  }, 20);
  return () => clearInterval(find);
}

/** The test build's environment to reach `host` as the documentation host (CA in `folder`), its temporary files under `tmp`. */
export function docsHostEnv(folder, host, tmp) {
  return {
    ZUVO_TEST_DOCS_CONNECT_TO: `docs.tevrando.com:443:127.0.0.1:${host.address().port}`,
    ZUVO_TEST_CA_FILE: join(folder, 'ca.pem'),
    TMPDIR: tmp,
  };
}
