import { afterEach, describe, expect, it } from 'vitest';
import { FakeShell } from '../../testing/fakeShell';
import {
  desktopReadSession,
  desktopNotify,
  desktopRegisterExecutableAppScript,
  desktopWriteSession,
  dialogOpen,
  fsWriteTextFile,
  updaterDownloadAndInstall,
  windowIsFocused,
  windowSetFocus,
  windowUnminimize,
} from './shellCommands';
import {
  invokeDesktopCommand,
  isDesktopShell,
  listenWindowFocus,
  ShellCommandError,
} from './shellBridge';

afterEach(() => {
  FakeShell.uninstall();
});

describe('the shell adapter', () => {
  it('knows the shell only by its script interface', async () => {
    expect(isDesktopShell()).toBe(false);
    await expect(invokeDesktopCommand('desktop_read_session')).rejects.toThrow('The desktop shell is not available');
    new FakeShell().install();
    expect(isDesktopShell()).toBe(true);
  });

  it('rejects with the shell’s exact failure text and names the command', async () => {
    const shell = new FakeShell().install();
    shell.setFailure('desktop_read_session', 'Could not access native credential storage');
    const failure = await desktopReadSession().catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(ShellCommandError);
    expect(failure).toMatchObject({ message: 'Could not access native credential storage', command: 'desktop_read_session' });
  });

  it('refuses the two window commands that the capability does not grant', async () => {
    new FakeShell().install();
    await expect(windowUnminimize()).rejects.toThrow('Command plugin:window|unminimize not allowed by ACL');
    await expect(windowSetFocus()).rejects.toThrow('Command plugin:window|set_focus not allowed by ACL');
    await expect(windowIsFocused()).resolves.toBe(true);
  });

  it('passes the session token under its argument key and takes the shell’s refusal', async () => {
    const shell = new FakeShell().install();
    await desktopWriteSession('t1');
    expect(shell.storedToken).toBe('t1');
    await expect(desktopWriteSession('bad\ntoken')).rejects.toThrow('Invalid session');
    await desktopWriteSession(null);
    expect(shell.callsOf('desktop_write_session').map((call) => call.args)).toEqual([
      { token: 't1' },
      { token: 'bad\ntoken' },
      { token: null },
    ]);
    expect(shell.storedToken).toBeNull();
  });

  it('refuses an answer of the wrong shape', async () => {
    const shell = new FakeShell({ answers: { 'plugin:window|is_focused': () => 'yes' } }).install();
    await expect(windowIsFocused()).rejects.toThrow('unexpected answer from plugin:window|is_focused');
    shell.storedToken = null;
    await expect(desktopReadSession()).resolves.toBeNull();
  });

  it('answers a script registration with its URL on the private scheme', async () => {
    new FakeShell().install();
    const registration = await desktopRegisterExecutableAppScript('console.log(1)');
    expect(registration.url).toBe(`quarlent-app://localhost/${registration.token}.js`);
    await expect(desktopRegisterExecutableAppScript('')).rejects.toThrow('Invalid executable App script size');
  });

  it('follows the window’s focus until told to stop', async () => {
    const shell = new FakeShell().install();
    const seen: boolean[] = [];
    const stop = await listenWindowFocus((focused) => seen.push(focused));
    shell.emitEvent('window:blur');
    shell.emitEvent('window:focus');
    stop();
    shell.emitEvent('window:blur');
    expect(seen).toEqual([false, true]);
  });

  it('sends a text file as bytes with its path percent-encoded in a header', async () => {
    const shell = new FakeShell().install();
    await fsWriteTextFile('/home/ada/notes ñ.md', 'héllo');
    const [call] = shell.callsOf('plugin:fs|write_text_file');
    expect(new TextDecoder().decode(call?.args as Uint8Array)).toBe('héllo');
    expect(call?.headers).toEqual({ path: '%2Fhome%2Fada%2Fnotes%20%C3%B1.md', options: '{}' });
  });

  it('reads the open dialog’s answer as a list of paths', async () => {
    const answers = [null, '/a.csv', ['/a.csv', { path: '/b.csv' }]];
    new FakeShell({ answers: { 'plugin:dialog|open': () => answers.shift() } }).install();
    await expect(dialogOpen({})).resolves.toBeNull();
    await expect(dialogOpen({})).resolves.toEqual(['/a.csv']);
    await expect(dialogOpen({ multiple: true })).resolves.toEqual(['/a.csv', '/b.csv']);
  });

  it('sends half a character as U+FFFD, so the shell can read the call’s body', async () => {
    const shell = new FakeShell().install();
    const emoji = '😀';
    const highHalf = emoji.slice(0, 1);
    const lowHalf = emoji.slice(1);
    await desktopNotify(`Done · Close ${highHalf}`, `Saved ${lowHalf}then ${emoji} and ${highHalf}`);
    await invokeDesktopCommand('plugin:notification|notify', { options: { [`title${highHalf}`]: [`a${lowHalf}`, 1, null] } });
    // The bridge writes the arguments with JSON.stringify; the shell refuses an escaped lone surrogate.
    const bodies = shell.calls.map((call) => JSON.stringify(call.args));
    expect(bodies).toEqual([
      '{"title":"Done · Close \uFFFD","body":"Saved \uFFFDthen 😀 and \uFFFD"}',
      '{"options":{"title\uFFFD":["a\uFFFD",1,null]}}',
    ]);
  });

  it('hands the update download a channel that reaches the shell as its identifier', async () => {
    const shell = new FakeShell().install();
    await updaterDownloadAndInstall(7, () => {});
    const [call] = shell.callsOf('plugin:updater|download_and_install');
    expect(JSON.parse(JSON.stringify(call?.args))).toEqual({ onEvent: expect.stringMatching(/^__CHANNEL__:\d+$/) as unknown, rid: 7 });
  });
});
