import { describe, expect, it } from 'vitest';
import { hostSystem, savedSessionTexts } from './savedSessionTexts';

describe('the saved-session failure texts', () => {
  it.each([
    ['the Linux web view', 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/18.0 Safari/605.1.15', 'linux'],
    ['Chromium on Linux', 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/140.0.0.0 Safari/537.36', 'linux'],
    ['the macOS web view', 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko)', 'macos'],
    ['the Windows web view', 'Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/140.0.0.0 Edg/140.0.0.0', 'windows'],
    ['an unknown agent', 'SomethingElse/1.0', 'linux'],
  ] as const)('%s names its own credential store', (_name, userAgent, system) => {
    expect(hostSystem(userAgent)).toBe(system);
  });

  it('keeps the macOS text as it stands and names the keyring, with the steps to unlock it, on Linux', () => {
    expect(savedSessionTexts('macos')).toEqual({
      failure: 'Could not access your saved session. Allow Quarlent to access macOS Keychain, then restart the app.',
      steps: [],
    });
    const linux = savedSessionTexts('linux');
    expect(linux.failure).toBe('Could not access your saved session. Allow Quarlent to access the system keyring, then press Retry.');
    expect(linux.steps.at(-1)).toBe('Press Retry.');
    expect(savedSessionTexts('windows').failure).toContain('Windows Credential Manager');
  });
});
