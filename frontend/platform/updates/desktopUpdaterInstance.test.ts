import { afterEach, describe, expect, it } from 'vitest';
import { FakeShell } from '../../testing/fakeShell';
import { setUiLanguage } from '../i18n/i18n';
import { desktopUpdater } from './desktopUpdaterInstance';

afterEach(async () => {
  FakeShell.uninstall();
  await setUiLanguage('en');
});

describe('desktopUpdater, the page’s one machine', () => {
  it('reaches the shell’s updater on first use and words its failures in the interface language', async () => {
    const shell = new FakeShell({
      answers: {
        'plugin:updater|check': () => ({ rid: 3, currentVersion: '1.0.0', version: '1.1.0', date: null, body: null, rawJson: {} }),
      },
    }).install();
    shell.setFailure('plugin:updater|download_and_install', 'Invalid signature');
    await desktopUpdater.check();
    expect(desktopUpdater.snapshot()).toEqual({ phase: 'available', version: '1.1.0' });
    await setUiLanguage('es');
    await desktopUpdater.install();
    expect(desktopUpdater.snapshot()).toEqual({
      phase: 'available',
      version: '1.1.0',
      error: 'No se pudo instalar la actualización. Inténtalo de nuevo.',
    });
    expect(shell.callsOf('plugin:updater|download_and_install')[0]!.args).toMatchObject({ rid: 3 });
  });
});
