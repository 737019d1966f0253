// Watches for "/" before the composer's cursor and shows the thread's command menu, loaded at first
// use; keeps a chosen prompt's variables form open after the menu has closed.
import { useState } from 'react';
import { composerMenus } from './composerMenusOnDemand';
import { useThreadSlot } from '../runtime/threadSlots';
import type { PromptQuestion } from './commandMenu';
import { useComposerTriggerWatch } from './composerTriggerMenus';
import { useComposerEditableElement } from './RichComposerInput';

const ProjectSlashMenuOnDemand = composerMenus.view((menus) => menus.ProjectSlashMenu);
const GeneralSlashMenuOnDemand = composerMenus.view((menus) => menus.GeneralSlashMenu);
const AskedPromptVariablesOnDemand = composerMenus.view((menus) => menus.AskedPromptVariables);

export function ComposerSlashMenu({ draftSlot }: { draftSlot: string | null }) {
  const kind = useThreadSlot('slashCommands') ?? 'none';
  const promptContext = useThreadSlot('promptContext');
  const showAgentCommand = useThreadSlot('showProjectAgentCommand') ?? true;
  const editor = useComposerEditableElement();
  const { trigger, close, keysRef } = useComposerTriggerWatch('/', kind !== 'none');
  const [question, setQuestion] = useState<PromptQuestion | null>(null);

  const menuProps = { promptContext, trigger, editor, keysRef, draftSlot, onClose: close, onAskVariables: setQuestion };
  return (
    <>
      {trigger === null || question !== null ? null : kind === 'project' ? (
        <ProjectSlashMenuOnDemand {...menuProps} trigger={trigger} showAgentCommand={showAgentCommand} />
      ) : (
        <GeneralSlashMenuOnDemand {...menuProps} trigger={trigger} />
      )}
      {question !== null ? <AskedPromptVariablesOnDemand question={question} context={promptContext} editor={editor} onDone={() => setQuestion(null)} /> : null}
    </>
  );
}
