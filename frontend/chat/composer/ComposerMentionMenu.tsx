// Watches for "@" before the composer's cursor and shows the resource menu, loaded at first use;
// from then on the catalogue of the given projects stays loaded while the composer lives.
import { useMemo, useState, type ReactElement } from 'react';
import { AGENTS_UI_ENABLED } from '../../agents/contracts';
import { useChatProjectChoices } from '../sessions/chatWorkspaceHosts';
import { composerMenus } from './ComposerSlashMenu';
import { useComposerTriggerWatch } from './composerTriggerMenus';
import type { MentionProject } from './resourceMentions';
import { useComposerEditableElement } from './RichComposerInput';

const CatalogResourceMentionMenuOnDemand = composerMenus.view((menus) => menus.CatalogResourceMentionMenu);

export interface ComposerMentionMenuProps {
  projects: readonly MentionProject[];
  showAgents?: boolean;
  /** Only this project's documents are offered; none without one. */
  documentsProjectId?: string | null;
}

export function ComposerMentionMenu({ projects, showAgents = false, documentsProjectId = null }: ComposerMentionMenuProps) {
  const editor = useComposerEditableElement();
  const { trigger, close, keysRef } = useComposerTriggerWatch('@');
  const [used, setUsed] = useState(false);
  if (trigger !== null && !used) setUsed(true);
  if (!used) return null;
  return <CatalogResourceMentionMenuOnDemand trigger={trigger} editor={editor} keysRef={keysRef} onClose={close} projects={projects} showAgents={showAgents} documentsProjectId={documentsProjectId} />;
}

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
