import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeShell } from '../../testing/fakeShell';
import type { ShellChannel } from '../desktop/shellBridge';
import type { UpdateDownloadEvent } from '../desktop/shellCommands';
import { getToasts, resetToastsForTesting } from '../ui/overlays/toastStore';
import { DesktopUpdateButton } from './DesktopUpdateButton';
import { DesktopUpdater } from './DesktopUpdater';
import { createShellUpdateDriver } from './shellUpdateDriver';

const SECOND = 1000;
const MINUTE = 60 * SECOND;

function offer(version: string, rid = 7) {
  return { rid, currentVersion: '1.4.0', version, date: '2026-12-01T10:00:00Z', body: 'Fixes', rawJson: { version } };
}

/** A shell whose update feed answers `feed.next`, and whose download waits for the test. */
function setUp() {
  const feed: { next: unknown } = { next: null };
  let progress: ShellChannel<UpdateDownloadEvent> | null = null;
  let settleDownload: { resolve: () => void; reject: (text: string) => void } | null = null;
  const shell = new FakeShell({
    answers: {
      'plugin:updater|check': () => feed.next,
      'plugin:updater|download_and_install': ({ onEvent }) => {
        progress = onEvent as ShellChannel<UpdateDownloadEvent>;
        return new Promise<null>((resolve, reject) => {
          settleDownload = { resolve: () => resolve(null), reject: (text) => reject(new Error(text)) };
        });
      },
    },
  }).install();
  const updater = new DesktopUpdater(createShellUpdateDriver());
  const send = async (event: UpdateDownloadEvent) => {
    await act(async () => {
      progress!.onmessage(event);
      await Promise.resolve();
    });
  };
  const finishDownload = async (failure?: string) => {
    await act(async () => {
      if (failure === undefined) settleDownload!.resolve();
      else settleDownload!.reject(failure);
      await vi.advanceTimersByTimeAsync(0);
    });
  };
  return { shell, feed, updater, send, finishDownload, checks: () => shell.callsOf('plugin:updater|check').length };
}

async function settle(ms = 0) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

function updateButton(): HTMLElement {
  return screen.getByRole('button');
}

beforeEach(() => {
  vi.useFakeTimers();
  resetToastsForTesting();
  return () => {
    vi.useRealTimers();
    FakeShell.uninstall();
  };
});

afterEach(() => {
  resetToastsForTesting();
});

describe('DesktopUpdateButton', () => {
  it('draws nothing while no update is offered, and checks with the 15 s limit', async () => {
    const kit = setUp();
    const { container } = render(<DesktopUpdateButton updater={kit.updater} />);
    await settle();
    expect(container).toBeEmptyDOMElement();
    expect(kit.shell.callsOf('plugin:updater|check').map((call) => call.args)).toEqual([{ timeout: 15_000 }]);
  });

  it.each([
    { name: 'full', isCompact: false, text: 'Update' },
    { name: 'compact', isCompact: true, text: '' },
  ])('offers the found version in the $name form', async ({ isCompact, text }) => {
    const kit = setUp();
    kit.feed.next = offer('2.1.0');
    render(<DesktopUpdateButton updater={kit.updater} isCompact={isCompact} />);
    await settle();
    const button = screen.getByRole('button', { name: 'Update to 2.1.0' });
    expect(button).toHaveAttribute('title', 'Update to 2.1.0');
    expect(button).toHaveTextContent(text);
    expect(button).not.toHaveAttribute('aria-busy');
    expect(screen.getByText('Update to 2.1.0', { selector: '[aria-live="polite"]' })).toBeInTheDocument();
  });

  it('checks on mount, every 30 minutes and on focus, never within a minute of its last check', async () => {
    const kit = setUp();
    render(<DesktopUpdateButton updater={kit.updater} />);
    await settle();
    expect(kit.checks()).toBe(1);
    await settle(30 * SECOND);
    fireEvent.focus(window);
    await settle();
    expect(kit.checks()).toBe(1);
    await settle(31 * SECOND);
    fireEvent.focus(window);
    await settle();
    expect(kit.checks()).toBe(2);
    await settle(30 * MINUTE - 61 * SECOND - 1);
    expect(kit.checks()).toBe(2);
    await settle(1);
    expect(kit.checks()).toBe(3);
  });

  it('hides again when a later check finds nothing, and releases the offered update', async () => {
    const kit = setUp();
    kit.feed.next = offer('2.1.0', 11);
    render(<DesktopUpdateButton updater={kit.updater} />);
    await settle();
    expect(updateButton()).toBeInTheDocument();
    kit.feed.next = null;
    await settle(30 * MINUTE);
    expect(screen.queryByRole('button')).toBeNull();
    expect(kit.shell.callsOf('plugin:resources|close').map((call) => call.args)).toEqual([{ rid: 11 }]);
  });

  it('shows the download’s progress, ignores clicks meanwhile, then offers the restart', async () => {
    const kit = setUp();
    kit.feed.next = offer('2.1.0');
    render(<DesktopUpdateButton updater={kit.updater} />);
    await settle();
    fireEvent.click(updateButton());
    await settle();
    expect(updateButton()).toHaveAccessibleName('Downloading update…');
    expect(updateButton()).toHaveTextContent('Updating');
    expect(updateButton()).toHaveAttribute('aria-busy', 'true');
    expect(updateButton()).toHaveAttribute('aria-disabled', 'true');

    await kit.send({ event: 'Started', data: { contentLength: 1000 } });
    expect(updateButton()).toHaveAccessibleName('Downloading update · 0%');
    await kit.send({ event: 'Progress', data: { chunkLength: 333 } });
    expect(updateButton()).toHaveAccessibleName('Downloading update · 33%');
    expect(updateButton()).toHaveTextContent('33%');
    fireEvent.click(updateButton());
    await settle();
    expect(kit.shell.callsOf('plugin:updater|download_and_install')).toHaveLength(1);
    await kit.send({ event: 'Progress', data: { chunkLength: 333 } });
    await kit.send({ event: 'Progress', data: { chunkLength: 334 } });
    expect(updateButton()).toHaveAccessibleName('Downloading update · 100%');
    await kit.send({ event: 'Finished' });
    expect(updateButton()).toHaveAccessibleName('Installing update…');

    await kit.finishDownload();
    expect(updateButton()).toHaveAccessibleName('Restart to finish update');
    expect(updateButton()).toHaveTextContent('Restart');
    expect(kit.shell.callsOf('plugin:updater|download_and_install')[0]!.args).toMatchObject({ rid: 7 });
    fireEvent.click(updateButton());
    await settle();
    expect(kit.shell.callsOf('plugin:process|restart')).toHaveLength(1);
    expect(updateButton()).toHaveAccessibleName('Restarting…');
  });

  it('toasts a failed install once with both forms mounted, and installs again on the next click', async () => {
    const kit = setUp();
    kit.feed.next = offer('2.1.0');
    render(
      <>
        <DesktopUpdateButton updater={kit.updater} />
        <DesktopUpdateButton updater={kit.updater} isCompact />
      </>,
    );
    await settle();
    fireEvent.click(screen.getAllByRole('button')[0]!);
    await settle();
    await kit.finishDownload('Signature mismatch');
    expect(getToasts().map((toast) => [toast.kind, toast.title])).toEqual([['error', 'Update could not be installed. Try again.']]);
    const [full, compact] = screen.getAllByRole('button');
    expect(full).toHaveAccessibleName('Update to 2.1.0');
    expect(compact).toHaveAccessibleName('Update to 2.1.0');

    fireEvent.click(compact!);
    await settle();
    expect(kit.shell.callsOf('plugin:updater|download_and_install')).toHaveLength(2);
    await kit.finishDownload();
    expect(screen.getAllByRole('button')[0]).toHaveAccessibleName('Restart to finish update');
    expect(getToasts()).toHaveLength(1);
  });

  it('toasts a failed restart and offers the restart again', async () => {
    const kit = setUp();
    kit.feed.next = offer('2.1.0');
    kit.shell.setFailure('plugin:process|restart', 'Command plugin:process|restart not allowed by ACL');
    render(<DesktopUpdateButton updater={kit.updater} />);
    await settle();
    fireEvent.click(updateButton());
    await settle();
    await kit.finishDownload();
    fireEvent.click(updateButton());
    await settle();
    expect(getToasts().map((toast) => toast.title)).toEqual(['Could not restart. Close and reopen Quarlent to finish updating.']);
    expect(updateButton()).toHaveAccessibleName('Restart to finish update');
  });

  it('stops checking once unmounted', async () => {
    const kit = setUp();
    const view = render(<DesktopUpdateButton updater={kit.updater} />);
    await settle();
    view.unmount();
    fireEvent.focus(window);
    await settle(2 * 30 * MINUTE);
    expect(kit.checks()).toBe(1);
  });
});
