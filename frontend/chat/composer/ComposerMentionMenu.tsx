// Watches for "@" before the composer's cursor and shows the resource menu, loaded at first use;
// from then on the catalogue of the given projects stays loaded while the composer lives.
import { useState } from 'react';
import { composerMenus } from './composerMenusOnDemand';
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
