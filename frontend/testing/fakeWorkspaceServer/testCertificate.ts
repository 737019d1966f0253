// A self-signed certificate made when a test starts and valid for a day: for localhost and
// 127.0.0.1, or for the host names given.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export interface TestCertificate {
  key: string;
  cert: string;
}

export function makeTestCertificate(hostNames: readonly string[] = []): TestCertificate {
  const names = hostNames.length > 0 ? hostNames.map((name) => `DNS:${name}`).join(',') : 'DNS:localhost,IP:127.0.0.1';
  const folder = mkdtempSync(join(tmpdir(), 'quarlent-cert-'));
  try {
    const keyPath = join(folder, 'key.pem');
    const certPath = join(folder, 'cert.pem');
    execFileSync(
      'openssl',
      [
        'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
        '-keyout', keyPath, '-out', certPath, '-days', '1', '-subj', `/CN=${hostNames[0] ?? 'localhost'}`,
        '-addext', `subjectAltName=${names}`,
      ],
      { stdio: 'ignore' },
    );
    return { key: readFileSync(keyPath, 'utf8'), cert: readFileSync(certPath, 'utf8') };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}
