// What the update button shows for a state: its label, its short text and its icon.
import type { TextKey } from '../i18n/texts';
import type { UpdateState } from './DesktopUpdater';

export type UpdateIcon = 'progress' | 'restart' | 'download';

/** A text of the "common" namespace with its values. */
export interface UpdateText {
  key: Extract<TextKey<'common'>, `desktopUpdate.${string}`>;
  values?: Record<string, string | number>;
}

export interface UpdateButtonView {
  label: UpdateText;
  shortText: UpdateText;
  icon: UpdateIcon;
  /** Downloading, installing or restarting: a click does nothing. */
  working: boolean;
}

/** The button's view of the state; null in phase "idle", where it draws nothing. */
export function updateButtonView(state: UpdateState): UpdateButtonView | null {
  const version = state.version ?? '';
  switch (state.phase) {
    case 'idle':
      return null;
    case 'available':
      return {
        label: { key: 'desktopUpdate.updateTo', values: { version } },
        shortText: { key: 'desktopUpdate.shortUpdate' },
        icon: 'download',
        working: false,
      };
    case 'downloading':
      return state.percent === undefined
        ? {
            label: { key: 'desktopUpdate.downloading' },
            shortText: { key: 'desktopUpdate.shortUpdating' },
            icon: 'progress',
            working: true,
          }
        : {
            label: { key: 'desktopUpdate.downloadingPercent', values: { percent: state.percent } },
            shortText: { key: 'desktopUpdate.shortPercent', values: { percent: state.percent } },
            icon: 'progress',
            working: true,
          };
    case 'installing':
      return {
        label: { key: 'desktopUpdate.installing' },
        shortText: { key: 'desktopUpdate.shortUpdating' },
        icon: 'progress',
        working: true,
      };
    case 'restarting':
      return {
        label: { key: 'desktopUpdate.restarting' },
        shortText: { key: 'desktopUpdate.shortUpdating' },
        icon: 'progress',
        working: true,
      };
    case 'installed':
      return {
        label: { key: 'desktopUpdate.restartToFinish' },
        shortText: { key: 'desktopUpdate.shortRestart' },
        icon: 'restart',
        working: false,
      };
    default: {
      const unknown: never = state.phase;
      return unknown;
    }
  }
}
