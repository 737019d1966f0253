// Fixed texts of the project workspace, shown as they stand in every language.
export const PROJECT_WORKSPACE_TEXTS = {
  projectFallbackName: 'Project',
  surfaces: 'Project surfaces',
} as const;
