// The vocabulary of a project's icon: a line icon tinted by a theme colour, or one emoji. It lives
// in the platform because `ProjectIcon` draws it; the workspace offers it with the project record.

export const PROJECT_ICON_NAMES = [
  'folder',
  'briefcase',
  'chart',
  'wallet',
  'bank',
  'receipt',
  'scale',
  'shield',
  'target',
  'rocket',
  'globe',
  'code',
  'database',
  'layers',
  'book',
  'graduation',
  'lightbulb',
  'flask',
  'heart',
  'star',
  'flag',
  'coffee',
  'music',
  'leaf',
] as const;
export type ProjectIconName = (typeof PROJECT_ICON_NAMES)[number];

export const PROJECT_COLORS = ['default', 'red', 'orange', 'yellow', 'green', 'blue', 'purple', 'pink'] as const;
export type ProjectColor = (typeof PROJECT_COLORS)[number];

/**
 * A project's icon as the server stores it. `value` and `color` are kept as they came, so an
 * appearance saved by a newer client survives an edit here; drawing falls back for unknown ones.
 */
export interface ProjectAppearance {
  type: 'icon' | 'emoji';
  /** An icon name for "icon", one emoji for "emoji". */
  value: string;
  color: string;
}

export const DEFAULT_PROJECT_APPEARANCE: ProjectAppearance = Object.freeze({ type: 'icon', value: 'folder', color: 'default' });

export function isProjectIconName(value: unknown): value is ProjectIconName {
  return typeof value === 'string' && (PROJECT_ICON_NAMES as readonly string[]).includes(value);
}

export function isProjectColor(value: unknown): value is ProjectColor {
  return typeof value === 'string' && (PROJECT_COLORS as readonly string[]).includes(value);
}
