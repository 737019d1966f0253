// The actions of schedules against the fake server: a session's submenus (none for no schedules,
// "Untitled Scheduled" for an empty title), the entries each state allows, "Run now" at once with
// its toast and events, a failed run's toast, one action at a time, and the confirmation dialogs
// (rename refusals, a kept error, delete's events); the status badge.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, describe, expect, it } from 'vitest';
import { CHAT_PINS_CHANGED_EVENT, CHATS_CHANGED_EVENT, onWindowEvent, SCHEDULED_CHANGED_EVENT } from '../../platform/events';
import { fixedTexts } from '../../platform/i18n';
import { DropdownMenu, DropdownMenuContent, DropdownMenuTrigger } from '../../platform/ui';
import { getToasts, renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import type { ScheduleActionTarget } from './scheduleActions';
import { ScheduleStatusBadge } from './ScheduleStatusBadge';
import { useScheduledActions } from './useScheduledActions';

const world = setUpPageWorld();
const t = fixedTexts('panels');

beforeAll(async () => {
  // The entries and dialogs load on demand; load them once so no test waits on the import.
  await import('./ScheduleActionViews');
});

const ACTIVE: ScheduleActionTarget = { id: 'sched-1', title: 'Weekly close check', status: 'active' };
const PAUSED: ScheduleActionTarget = { id: 'sched-2', title: '', status: 'paused' };
const ATTENTION: ScheduleActionTarget = { id: 'sched-3', title: 'Bank feeds', status: 'attention' };

function seed(targets: ScheduleActionTarget[]) {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  world.server.chats.add({ id: 'chat-1', organizationId: 'org-1', title: 'Close', scheduled: targets.map((target) => ({ ...target })) });
}

/** One place that offers actions: a menu with the entries of `target` and a session's submenus. */
function Actions({ target, schedules }: { target: ScheduleActionTarget; schedules: ScheduleActionTarget[] }) {
  const actions = useScheduledActions();
  return (
    <>
      <DropdownMenu modal={false} open>
        <DropdownMenuTrigger>Menu</DropdownMenuTrigger>
        <DropdownMenuContent>
          {actions.items(target)}
          {actions.sidebarItems(schedules)}
        </DropdownMenuContent>
      </DropdownMenu>
      <button type="button" onClick={() => actions.onAction(target, 'run')}>
        Run directly
      </button>
      <button type="button" onClick={() => actions.onAction(target, 'pause')}>
        Pause directly
      </button>
      <output data-testid="busy">{String(actions.busy)}</output>
      {actions.dialog}
    </>
  );
}

function renderActions(target: ScheduleActionTarget, schedules: ScheduleActionTarget[] = []) {
  return renderPageAt(<Actions target={target} schedules={schedules} />, '/');
}

const entry = (action: string, id = ACTIVE.id) => screen.getByTestId(`schedule-action-${action}-${id}`);
const toastLines = () => getToasts().map((toast) => `${toast.kind}: ${toast.title}${toast.description ? ` (${toast.description})` : ''}`);

/** The window events in the order dispatched, with their details. */
function recordEvents() {
  const seen: string[] = [];
  const stops = [
    onWindowEvent(SCHEDULED_CHANGED_EVENT, (event) => seen.push(`${SCHEDULED_CHANGED_EVENT} ${JSON.stringify((event as CustomEvent).detail)}`)),
    onWindowEvent(CHATS_CHANGED_EVENT, () => seen.push(CHATS_CHANGED_EVENT)),
    onWindowEvent(CHAT_PINS_CHANGED_EVENT, () => seen.push(CHAT_PINS_CHANGED_EVENT)),
  ];
  return { seen, stop: () => stops.forEach((stop) => stop()) };
}

describe('the entries and submenus', () => {
  it('gives a session without schedules no separator and no submenu', async () => {
    seed([ACTIVE]);
    renderActions(ACTIVE);
    await screen.findByTestId('schedule-action-rename-sched-1');
    expect(screen.queryByTestId('schedule-submenus-separator')).toBeNull();
    expect(screen.getAllByRole('separator')).toHaveLength(1);
  });

  it('labels each schedule of a session by its title, or "Untitled Scheduled"', async () => {
    seed([ACTIVE, PAUSED]);
    renderActions(ACTIVE, [ACTIVE, PAUSED]);
    expect(await screen.findByTestId('schedule-submenus-separator')).toBeInTheDocument();
    expect(screen.getByTestId('schedule-submenu-sched-1')).toHaveTextContent('Weekly close check');
    expect(screen.getByTestId('schedule-submenu-sched-2')).toHaveTextContent('Untitled Scheduled');
  });

  it.each([
    { target: ACTIVE, entries: ['Rename', 'Edit', 'Pause', 'Run now', 'Delete'], disabled: {} },
    { target: PAUSED, entries: ['Rename', 'Edit', 'Resume', 'Run now', 'Delete'], disabled: { run: 'Activate or resume this schedule first.' } },
    { target: ATTENTION, entries: ['Rename', 'Edit', 'Resume', 'Run now', 'Delete'], disabled: { run: 'Activate or resume this schedule first.' } },
    {
      target: { id: 'sched-4', title: 'Old', status: 'cancelled' },
      entries: ['Rename', 'Edit', 'Pause', 'Run now', 'Delete'],
      disabled: { edit: 'Cancelled schedules cannot be edited.', pause: 'This schedule is not active.', run: 'Activate or resume this schedule first.' },
    },
  ])('offers what a schedule in "$target.status" allows', async ({ target, entries, disabled }) => {
    seed([target]);
    renderActions(target);
    const menu = await screen.findByRole('menu');
    await within(menu).findByText('Rename');
    expect(within(menu).getAllByRole('menuitem').map((item) => item.textContent)).toEqual(entries);
    for (const action of ['rename', 'edit', 'pause', 'resume', 'run', 'delete']) {
      const item = screen.queryByTestId(`schedule-action-${action}-${target.id}`);
      if (item === null) continue;
      const reason = (disabled as Record<string, string>)[action];
      expect(item.hasAttribute('data-disabled'), action).toBe(reason !== undefined);
      expect(item.getAttribute('title'), action).toBe(reason ?? null);
    }
  });
});

describe('running an action', () => {
  it('runs "Run now" at once, then dispatches the events and toasts "Execution requested"', async () => {
    seed([ACTIVE]);
    const events = recordEvents();
    renderActions(ACTIVE);
    fireEvent.click(await screen.findByTestId('schedule-action-run-sched-1'));
    await waitFor(() => expect(toastLines()).toEqual([`success: ${t('schedules.runRequested')}`]));
    expect(toastLines()).toEqual(['success: Execution requested']);
    expect(events.seen).toEqual([`${SCHEDULED_CHANGED_EVENT} {"id":"sched-1","deleted":false}`, CHATS_CHANGED_EVENT, CHAT_PINS_CHANGED_EVENT]);
    expect(world.server.schedules.received.map((receipt) => `${receipt.action} ${receipt.scheduleId}`)).toEqual(['run-now sched-1']);
    expect(screen.queryByRole('dialog')).toBeNull();
    events.stop();
  });

  it('toasts a failed run with its text and dispatches nothing', async () => {
    seed([ACTIVE]);
    world.server.schedules.failing.add('run-now');
    const events = recordEvents();
    renderActions(ACTIVE);
    fireEvent.click(await screen.findByTestId('schedule-action-run-sched-1'));
    await waitFor(() => expect(toastLines()).toEqual(['error: Schedule action failed (Scheduled is temporarily unavailable. Please retry.)']));
    await waitFor(() => expect(screen.getByTestId('busy')).toHaveTextContent('false'));
    expect(events.seen).toEqual([]);
    events.stop();
  });

  it('runs one action at a time: others are ignored and every entry waits', async () => {
    seed([ACTIVE]);
    world.server.schedules.held.add('run-now');
    renderActions(ACTIVE);
    await screen.findByTestId('schedule-action-run-sched-1');
    fireEvent.click(screen.getByRole('button', { name: 'Run directly' }));
    fireEvent.click(screen.getByRole('button', { name: 'Run directly' }));
    await waitFor(() => expect(screen.getByTestId('busy')).toHaveTextContent('true'));
    fireEvent.click(screen.getByRole('button', { name: 'Pause directly' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    for (const action of ['rename', 'edit', 'pause', 'run', 'delete']) {
      expect(entry(action)).toHaveAttribute('data-disabled');
      expect(entry(action)).toHaveAttribute('title', 'Wait for the current action to finish.');
    }
    await waitFor(() => expect(world.server.schedules.received).toHaveLength(1));
    act(() => world.server.schedules.release());
    await waitFor(() => expect(screen.getByTestId('busy')).toHaveTextContent('false'));
    expect(world.server.schedules.received.map((receipt) => receipt.action)).toEqual(['run-now']);
    expect(entry('rename')).not.toHaveAttribute('data-disabled');
  });
});

describe('the confirmation dialogs', () => {
  it('keeps "Save" disabled for an empty or unchanged name, sends the trimmed name and toasts "Schedule updated"', async () => {
    seed([ACTIVE]);
    renderActions(ACTIVE);
    fireEvent.click(await screen.findByTestId('schedule-action-rename-sched-1'));
    const dialog = await screen.findByTestId('schedule-rename-dialog');
    const input = within(dialog).getByLabelText('Schedule name');
    const save = within(dialog).getByRole('button', { name: 'Save' });
    for (const [value, reason] of [
      ['  Weekly close check  ', 'Enter a different schedule name.'],
      ['   ', 'Enter a schedule name.'],
    ] as const) {
      fireEvent.change(input, { target: { value } });
      expect(save).toBeDisabled();
      expect(save).toHaveAttribute('title', reason);
    }
    fireEvent.change(input, { target: { value: '  Month-end check ' } });
    fireEvent.click(save);
    await waitFor(() => expect(toastLines()).toEqual(['success: Schedule updated']));
    expect(world.server.schedules.received[0]?.body).toEqual({ title: 'Month-end check' });
    expect(world.server.chats.chats.get('chat-1')?.scheduled).toEqual([{ ...ACTIVE, title: 'Month-end check' }]);
    await waitFor(() => expect(screen.queryByTestId('schedule-rename-dialog')).toBeNull());
  });

  it('keeps a failed action\'s dialog open with its error, and closes on "Cancel"', async () => {
    seed([ACTIVE]);
    world.server.schedules.failing.add('pause');
    const events = recordEvents();
    renderActions(ACTIVE);
    fireEvent.click(await screen.findByTestId('schedule-action-pause-sched-1'));
    const dialog = await screen.findByTestId('schedule-pause-dialog');
    expect(dialog).toHaveTextContent('Weekly close check will stop starting scheduled executions until you resume it.');
    fireEvent.click(within(dialog).getByRole('button', { name: 'Pause schedule' }));
    expect(await within(dialog).findByRole('alert')).toHaveTextContent('Scheduled is temporarily unavailable. Please retry.');
    expect(toastLines()).toEqual([]);
    expect(events.seen).toEqual([]);
    fireEvent.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(screen.queryByTestId('schedule-pause-dialog')).toBeNull());
    events.stop();
  });

  it('deletes from an alert dialog focused on "Cancel", with deleted true in the event', async () => {
    seed([ACTIVE]);
    const events = recordEvents();
    renderActions(ACTIVE);
    fireEvent.click(await screen.findByTestId('schedule-action-delete-sched-1'));
    const dialog = await screen.findByRole('alertdialog');
    await waitFor(() => expect(within(dialog).getByRole('button', { name: 'Cancel' })).toHaveFocus());
    fireEvent.click(within(dialog).getByRole('button', { name: 'Delete schedule' }));
    await waitFor(() => expect(toastLines()).toEqual(['success: Schedule deleted']));
    expect(events.seen[0]).toBe(`${SCHEDULED_CHANGED_EVENT} {"id":"sched-1","deleted":true}`);
    expect(world.server.chats.chats.get('chat-1')?.scheduled).toEqual([]);
    events.stop();
  });
});

describe('the edit dialog', () => {
  it('opens without a request and closes with its close button', async () => {
    seed([ACTIVE]);
    renderActions(ACTIVE);
    fireEvent.click(await screen.findByTestId('schedule-action-edit-sched-1'));
    const dialog = await screen.findByTestId('schedule-edit-dialog');
    expect(within(dialog).getByRole('heading', { hidden: true })).toHaveTextContent('Edit scheduled');
    // Apart from the heading kept for assistive technology, the stand-in shows no text.
    const shownText = [...dialog.querySelectorAll('*')]
      .filter((element) => element.closest('.sr-only') === null)
      .flatMap((element) => [...element.childNodes].filter((node) => node.nodeType === Node.TEXT_NODE && (node.textContent ?? '').trim() !== ''));
    expect(shownText.map((node) => node.textContent)).toEqual([]);
    expect(dialog.querySelector('[title]')).toBeNull();
    fireEvent.click(within(dialog).getByRole('button', { name: 'Close' }));
    await waitFor(() => expect(screen.queryByTestId('schedule-edit-dialog')).toBeNull());
    expect(world.server.schedules.received).toEqual([]);
  });
});

describe('the status badge', () => {
  it.each([
    { status: 'active', text: 'Active', mark: true },
    { status: 'paused', text: 'Paused', mark: true },
    { status: 'attention', text: 'Attention', mark: false },
  ])('shows "$status" as "$text"', ({ status, text, mark }) => {
    renderPageAt(<ScheduleStatusBadge status={status} />, '/');
    const badge = screen.getByTestId('schedule-status');
    expect(badge).toHaveTextContent(text);
    expect(badge.querySelector('svg') !== null).toBe(mark);
  });
});
