// The kinds whose items the sidebar's Pinned list shows, each defined by the subsystem that owns it,
// and what the owners add to every session row's menu. The list comes with the page (the Pinned list
// shows on every page); each entry's menus and dialogs load on demand.
import { scheduledSessionRows } from '../agents';
import { appPinSource } from '../apps';
import { automationPinSource } from '../automations';
import type { PinSourceEntry } from '../workspace';

export const PIN_SOURCES: readonly PinSourceEntry[] = [
  appPinSource,
  automationPinSource,
  scheduledSessionRows,
];
