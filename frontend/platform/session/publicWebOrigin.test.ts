// The web application's public origin: the page's own in a browser, the API base's inside the
// desktop shell (whose app origin no one else can open).
import { afterEach, describe, expect, it } from 'vitest';
import { FakeShell } from '../../testing/fakeShell';
import { publicWebAddress, publicWebOrigin } from './publicWebOrigin';

afterEach(() => FakeShell.uninstall());

describe('the public origin of the web application', () => {
  it.each([
    { name: 'a browser', shell: false, apiBase: 'https://app.quarlent.example/api', origin: window.location.origin },
    { name: 'the shell with an https API base', shell: true, apiBase: 'https://app.quarlent.example/api/', origin: 'https://app.quarlent.example' },
    { name: 'the shell with an http API base on a port', shell: true, apiBase: 'http://localhost:8787/api', origin: 'http://localhost:8787' },
    { name: 'the shell without an API base', shell: true, apiBase: '', origin: window.location.origin },
    { name: 'the shell with a relative API base', shell: true, apiBase: '/api', origin: window.location.origin },
    { name: 'the shell with an API base that is no web address', shell: true, apiBase: 'file:///srv/api', origin: window.location.origin },
  ])('in $name is $origin', ({ shell, apiBase, origin }) => {
    if (shell) new FakeShell().install();
    expect(publicWebOrigin(apiBase)).toBe(origin);
  });

  it('places a path on it, and refuses what is not a path', () => {
    new FakeShell().install();
    expect(publicWebAddress('/settings/security?tab=1', 'https://app.quarlent.example/api')).toBe('https://app.quarlent.example/settings/security?tab=1');
    for (const notAPath of ['//elsewhere.example/x', 'https://elsewhere.example/', 'settings']) {
      expect(() => publicWebAddress(notAPath, 'https://app.quarlent.example/api')).toThrow();
    }
  });
});
