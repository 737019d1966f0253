// Texts of the project views that are shown as they stand in every interface language.

/** The labels of how the user reaches a project: Spanish in every language. */
export const ACCESS_SOURCE_LABELS: Readonly<Record<string, string>> = {
  owner: 'Propietario',
  admin: 'Administrador de la organización',
  organization: 'Organización',
  direct: 'Acceso directo',
};

/** Before a team's name. */
export const TEAM_ACCESS_SOURCE_PREFIX = 'Team: ';

/** The project actions of the list's menus: English in every language. */
export const PROJECT_MENU_TEXTS = {
  pin: 'Pin',
  unpin: 'Unpin',
  share: 'Share',
  editDetails: 'Edit details',
  archive: 'Archive',
} as const;
