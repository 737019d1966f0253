import { render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { FakeShell } from '../../testing/fakeShell';
import { DesktopUpdater } from './DesktopUpdater';
import { DesktopUpdateButtonOnDemand } from './desktopUpdateButtonOnDemand';
import { createShellUpdateDriver } from './shellUpdateDriver';

afterEach(() => FakeShell.uninstall());

describe('the update control loaded on demand', () => {
  it('checks once when its code is in and offers the update the shell found', async () => {
    const offered = { rid: 3, currentVersion: '1.4.0', version: '2.1.0', date: '2026-12-01T10:00:00Z', body: 'Fixes', rawJson: { version: '2.1.0' } };
    const shell = new FakeShell({ answers: { 'plugin:updater|check': () => offered } }).install();
    const updater = new DesktopUpdater(createShellUpdateDriver());
    render(<DesktopUpdateButtonOnDemand updater={updater} />);
    expect(await screen.findByRole('button', { name: 'Update to 2.1.0' })).toBeInTheDocument();
    expect(shell.callsOf('plugin:updater|check')).toHaveLength(1);
  });
});
