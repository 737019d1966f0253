import { describe, expect, it, vi } from 'vitest';
import { RunViewState, type AgentRunState, type RunViewScope } from './runViewState';

function viewState(scope: RunViewScope = { activeChatId: 'chat-1', projectId: 'project-1' }) {
  const state = new RunViewState(() => scope);
  const heard = vi.fn();
  state.subscribe(heard);
  return { state, heard, scope };
}

/** The view busy with a run of its chat: what shows the automations the run builds. */
const WORKING: Partial<AgentRunState> = { enviando: true, turnChatId: 'chat-1', recoveredRunId: 'run-1', error: null };

describe("the note that a stopped run's effects remain", () => {
  it.each([
    { name: 'goes when another run is followed', next: { recoveredRunId: 'run-2' }, kept: false },
    { name: 'stays while the same run is followed', next: { recoveredRunId: 'run-1' }, kept: true },
    { name: 'stays when no run is followed any more', next: { recoveredRunId: null }, kept: true },
    { name: 'stays when the change that follows a new run sets it', next: { recoveredRunId: 'run-2', cancelledWithEffects: true }, kept: true },
  ])('$name', ({ next, kept }) => {
    const { state } = viewState();
    state.set({ recoveredRunId: 'run-1' });
    state.set({ cancelledWithEffects: true });
    state.set(next);
    expect(state.getSnapshot().cancelledWithEffects).toBe(kept);
  });
});

describe('the notice that sends wait behind a stop', () => {
  it.each([
    { name: 'stays while the run it was raised under is followed', raisedUnder: 'run-1', then: 'run-1', shown: true },
    { name: 'goes when another run is followed', raisedUnder: 'run-1', then: 'run-2', shown: false },
    { name: 'goes when the run it was raised under is no longer followed', raisedUnder: 'run-1', then: null, shown: false },
    { name: 'raised with no run followed goes once a run is followed', raisedUnder: null, then: 'run-3', shown: false },
    { name: 'raised with no run followed stays while none is', raisedUnder: null, then: null, shown: true },
  ])('$name', ({ raisedUnder, then, shown }) => {
    const { state } = viewState();
    state.set({ recoveredRunId: raisedUnder });
    state.raiseStopNotice();
    expect(state.getSnapshot().sendsAfterStop).toBe(true);
    state.set({ recoveredRunId: then });
    expect(state.getSnapshot().sendsAfterStop).toBe(shown);
  });

  it('is not raised again by a later change of the same run once it went', () => {
    const { state } = viewState();
    state.set({ recoveredRunId: 'run-1' });
    state.raiseStopNotice();
    state.set({ recoveredRunId: 'run-2' });
    state.set({ recoveredRunId: 'run-1' });
    expect(state.getSnapshot().sendsAfterStop).toBe(false);
  });
});

describe('the automations a run builds', () => {
  it.each([
    { name: 'show while the run is the working turn of the chat shown', change: {}, scope: {}, shown: true },
    { name: 'hide once the view is idle', change: { enviando: false }, scope: {}, shown: false },
    { name: 'hide while a failure shows', change: { error: 'The turn was not completed.' }, scope: {}, shown: false },
    { name: 'hide without a turn chat', change: { turnChatId: null }, scope: {}, shown: false },
    { name: 'hide while another chat is shown', change: {}, scope: { activeChatId: 'chat-2' }, shown: false },
    { name: 'hide while another run is followed', change: { recoveredRunId: 'run-2' }, scope: {}, shown: false },
    { name: 'hide in another project', change: {}, scope: { projectId: 'project-2' }, shown: false },
  ])('$name', ({ change, scope, shown }) => {
    const { state, scope: current } = viewState();
    state.set(WORKING);
    state.automationUpdated('run-1', 'project-1', 'automation-a');
    Object.assign(current, scope);
    state.set(change);
    state.set({});
    expect(state.getSnapshot().buildingAutomationIds).toEqual(shown ? ['automation-a'] : []);
  });

  it('lists each automation once, keeps the list while nothing is added, and tells the view only of additions', () => {
    const { state, heard } = viewState();
    state.set(WORKING);
    heard.mockClear();
    state.automationUpdated('run-1', 'project-1', 'automation-a');
    const first = state.getSnapshot().buildingAutomationIds;
    state.automationUpdated('run-1', 'project-1', 'automation-a');
    state.set({ isReconnecting: true });
    expect(state.getSnapshot().buildingAutomationIds).toBe(first);
    state.automationUpdated('run-1', 'project-1', 'automation-b');
    expect(state.getSnapshot().buildingAutomationIds).toEqual(['automation-a', 'automation-b']);
    expect(heard).toHaveBeenCalledTimes(3);
  });

  it("starts afresh for the next run, without the last run's automations", () => {
    const { state } = viewState();
    state.set(WORKING);
    state.automationUpdated('run-1', 'project-1', 'automation-a');
    state.set({ recoveredRunId: 'run-2' });
    state.automationUpdated('run-2', 'project-1', 'automation-b');
    expect(state.getSnapshot().buildingAutomationIds).toEqual(['automation-b']);
  });
});

it('tells its listeners only of changes, and no more once they unsubscribe', () => {
  const state = new RunViewState(() => ({ activeChatId: null, projectId: null }));
  const heard = vi.fn();
  const unsubscribe = state.subscribe(heard);
  const before = state.getSnapshot();
  state.set({ enviando: false, error: null });
  expect(state.getSnapshot()).toBe(before);
  state.set({ enviando: true });
  expect(heard).toHaveBeenCalledTimes(1);
  unsubscribe();
  state.set({ enviando: false });
  expect(heard).toHaveBeenCalledTimes(1);
});
