// The fixed English texts of the project filter; they are shown in every language.
export const PROJECT_FILTER_TEXTS = {
  label: 'Filter by project',
  all: 'All projects',
  search: 'Search projects',
  noMatches: 'No matching projects.',
} as const;

export const PROJECT_FILTER_SEARCH_MAX_LENGTH = 160;
