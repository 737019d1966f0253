// The "@" menu of a chat's composer (the `mentionControl` slot): the member's projects with their
// automations and Apps, and the documents of the chat's project.
import { useMemo, type ReactElement } from 'react';
import { AGENTS_UI_ENABLED } from '../../agents/contracts';
import { ComposerMentionMenu } from '../composer/ComposerMentionMenu';
import { useChatProjectChoices } from '../sessions/chatWorkspaceHosts';

/**
 * The "@" menu of a chat's composer (the `mentionControl` slot): the member's projects with their
 * automations and Apps, and the documents of the chat's project.
 */
export function ChatMentionControl({ projectId }: { projectId: string | null }) {
  const { projects } = useChatProjectChoices();
  const mentionProjects = useMemo(() => (projects ?? []).map(({ id, name }) => ({ id, name })), [projects]);
  return <ComposerMentionMenu projects={mentionProjects} showAgents={AGENTS_UI_ENABLED} documentsProjectId={projectId} />;
}

const mentionControls = new Map<string, ReactElement>();

/** The slot's element for a chat of this project (or none), the same one each time so the slot stays unchanged. */
export function chatMentionControl(projectId: string | null): ReactElement {
  const key = projectId ?? '';
  let control = mentionControls.get(key);
  if (control === undefined) {
    control = <ChatMentionControl projectId={projectId} />;
    mentionControls.set(key, control);
  }
  return control;
}
