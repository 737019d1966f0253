// The kinds of resource that the workspace invalidation stream names. The server may name others
// (the bus passes any text on); views subscribe by these.
export const RESOURCE_KINDS = [
  'agent-governance',
  'agent-runs',
  'agent-task',
  'agents',
  'apps',
  'automation-runs',
  'automations',
  'chat-activity',
  'chat-queue',
  'chat-runs',
  'chats',
  'data-exports',
  'documents',
  'parameter-tables',
  'project',
  'project-clones',
  'schedules',
] as const;

export type ResourceKind = (typeof RESOURCE_KINDS)[number];
