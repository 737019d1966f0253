// The entries of the settings navigation: two groups, the user's own settings and the active
// organization's. Each subsystem supplies the entries of its own pages beside its route rows, and
// the app composes them into one list; this decides, from the list, which entries a user sees and
// in which order. The server checks every permission; this only decides what the navigation offers.
import type { ComponentType } from 'react';
import type { Texts } from '../../platform/i18n';

/** A settings page's navigation identifier; the page hands it to the frame, which marks its entry current. */
export type SettingsNavId = string;

export type SettingsNavGroupName = 'personal' | 'organization';

export interface SettingsNavAccess {
  /** The user's role in the active organization makes an administrator (an owner counts). */
  isAdmin: boolean;
  /** The active organization has custom project roles switched on. */
  customRolesEnabled: boolean;
}

export type SettingsEntryIcon = ComponentType<{ className?: string; 'aria-hidden'?: boolean | 'true' | 'false' }>;

/** One entry of the settings navigation, written by the subsystem that owns its page. */
export interface SettingsEntry {
  id: SettingsNavId;
  group: SettingsNavGroupName;
  /** Its place in the group: entries line up by this number, whoever supplies them. */
  order: number;
  icon: SettingsEntryIcon;
  /** Its label, from the common texts (`settingsNav.*`) or a text kept in one language. */
  label: (t: Texts<'common'>['t']) => string;
  /** Where the entry leads; null for an entry without a page of its own, shown as inert text. */
  path: string | null;
  /** Who sees it; every member when left out. */
  visible?: (access: SettingsNavAccess) => boolean;
}

export type SettingsNavGroups = Readonly<Record<SettingsNavGroupName, readonly SettingsEntry[]>>;

/** The entries a user sees, each group in its order. */
export function settingsNavGroups(entries: readonly SettingsEntry[], access: SettingsNavAccess): SettingsNavGroups {
  const shown = entries.filter((entry) => entry.visible?.(access) ?? true).sort((first, second) => first.order - second.order);
  return {
    personal: shown.filter((entry) => entry.group === 'personal'),
    organization: shown.filter((entry) => entry.group === 'organization'),
  };
}
