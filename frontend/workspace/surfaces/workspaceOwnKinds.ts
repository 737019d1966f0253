// The names of the workspace's own kinds of surfaces, which its tab state treats apart: the chat's
// Sources and sources (kept in the chat's own record), the chat's schedules (shown only when the
// chat has them or the agent opened them), the plan documents (kept by their own provider) and the
// documents of the project.
export const WORKSPACE_OWN_KINDS = {
  sources: 'sources',
  source: 'source',
  scheduled: 'scheduled',
  plan: 'plan',
  documents: 'documents',
  document: 'document',
} as const;

