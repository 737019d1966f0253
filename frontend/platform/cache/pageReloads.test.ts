import { afterEach, describe, expect, it, vi } from 'vitest';
import { AUTOMATIONS_CHANGED_EVENT, CHATS_CHANGED_EVENT, ORGANIZATION_CHANGED_EVENT, PROJECTS_CHANGED_EVENT } from '../events/windowEvents';
import { followPageReloads } from './pageReloads';

/** Follows every kind of reload and records which handler heard which event. */
function followed() {
  const heard: string[] = [];
  const stop = followPageReloads({
    focus: () => heard.push('focus'),
    online: () => heard.push('online'),
    visible: () => heard.push('visible'),
    events: [CHATS_CHANGED_EVENT, AUTOMATIONS_CHANGED_EVENT],
    changed: (event) => heard.push(`changed:${event.type}`),
    organizationChanged: () => heard.push('organization'),
  });
  stops.push(stop);
  return { heard, stop };
}

const stops: (() => void)[] = [];
afterEach(() => {
  for (const stop of stops.splice(0)) stop();
  vi.restoreAllMocks();
});

describe('followPageReloads', () => {
  it.each([
    { event: 'focus', expected: ['focus'] },
    { event: 'online', expected: ['online'] },
    { event: CHATS_CHANGED_EVENT, expected: [`changed:${CHATS_CHANGED_EVENT}`] },
    { event: AUTOMATIONS_CHANGED_EVENT, expected: [`changed:${AUTOMATIONS_CHANGED_EVENT}`] },
    { event: ORGANIZATION_CHANGED_EVENT, expected: ['organization'] },
    // An event the store did not name reloads nothing.
    { event: PROJECTS_CHANGED_EVENT, expected: [] },
  ])('hands $event to its handler only', ({ event, expected }) => {
    const { heard } = followed();
    window.dispatchEvent(new Event(event));
    expect(heard).toEqual(expected);
  });

  it.each([
    { name: 'hands a page that shows again to its handler', state: 'visible', expected: ['visible'] },
    { name: 'passes over a page that turns hidden', state: 'hidden', expected: [] },
  ] as const)('$name', ({ state, expected }) => {
    vi.spyOn(document, 'visibilityState', 'get').mockReturnValue(state);
    const { heard } = followed();
    document.dispatchEvent(new Event('visibilitychange'));
    expect(heard).toEqual(expected);
  });

  it('hears nothing once stopped, and a second stop is harmless', () => {
    const { heard, stop } = followed();
    stop();
    stop();
    for (const event of ['focus', 'online', CHATS_CHANGED_EVENT, AUTOMATIONS_CHANGED_EVENT, ORGANIZATION_CHANGED_EVENT]) window.dispatchEvent(new Event(event));
    document.dispatchEvent(new Event('visibilitychange'));
    expect(heard).toEqual([]);
  });
});
