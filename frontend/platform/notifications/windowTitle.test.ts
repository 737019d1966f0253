import { afterEach, describe, expect, it, vi } from 'vitest';
import { FakeShell } from '../../testing/fakeShell';

afterEach(() => FakeShell.uninstall());

/** The module as a page first loads it: the shell's commands are not loaded yet. */
async function firstLoadOfWindowTitle() {
  vi.resetModules();
  return import('./windowTitle');
}

describe('setDesktopBadge', () => {
  it('sends badges set in a row in the order they were set, while the shell’s commands load for the first time', async () => {
    const shell = new FakeShell().install();
    const { setDesktopBadge } = await firstLoadOfWindowTitle();
    await Promise.all([setDesktopBadge(3), setDesktopBadge(0)]);
    expect(shell.callsOf('desktop_set_badge').map((call) => call.args)).toEqual([{ count: 3 }, { count: 0 }]);
    expect(shell.badge).toBe(0);
  });

  it('sends nothing in a browser page', async () => {
    const { setDesktopBadge } = await firstLoadOfWindowTitle();
    // A call would reach no shell and reject with "The desktop shell is not available".
    await expect(setDesktopBadge(3)).resolves.toBeUndefined();
  });
});
