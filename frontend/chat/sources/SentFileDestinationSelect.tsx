// Where a sent file should go: the project's automation inputs, Documents (through the promotion
// dialog, which moves nothing until it confirms), the chat context or Pending.
import { useState } from 'react';
import { Select, SelectContent, SelectItem, SelectTrigger, SelectValue, mergeClassNames } from '../../platform/ui';
import type { Upload } from '../uploads/contracts';
import type { AutomationTargetsState } from './automationTargets';
import { PromoteToDocumentsDialog } from './PromoteToDocumentsDialog';
import { automationDestinationValue, fileAutomation, turnFileDestinationValue, type TurnFileDestinationChoice } from './turnFileRules';
import type { TurnFilesTexts } from './turnFilesTexts';

export interface SentFileDestinationSelectProps {
  file: Upload;
  projectId: string | null;
  integrations: AutomationTargetsState;
  texts: TurnFilesTexts;
  disabled?: boolean;
  /** The shown value: a move's, else the file's own. */
  value?: string;
  onChange: (choice: TurnFileDestinationChoice) => void;
  className?: string;
}

const UNAVAILABLE_VALUE = 'automations-unavailable';

export function SentFileDestinationSelect({ file, projectId, integrations, texts, disabled = false, value, onChange, className }: SentFileDestinationSelectProps) {
  const [promoting, setPromoting] = useState(false);
  const automation = fileAutomation(file);
  const own =
    automation?.nodeId !== undefined && !integrations.targets.some((target) => target.nodeId === automation.nodeId)
      ? [{ automationId: automation.automationId, nodeId: automation.nodeId, label: automation.label ?? automation.nodeId }]
      : [];
  const options = [...own, ...integrations.targets].map((target) => ({ ...target, value: automationDestinationValue(target.automationId ?? null, target.nodeId) }));
  const shown = value ?? turnFileDestinationValue(file);

  const choose = (chosen: string) => {
    if (chosen === 'document') {
      setPromoting(true);
      return;
    }
    if (chosen === 'context' || chosen === 'pending') {
      onChange({ kind: chosen });
      return;
    }
    const option = options.find((candidate) => candidate.value === chosen);
    if (option) onChange({ kind: 'automation', automationId: option.automationId || null, nodeId: option.nodeId, label: option.label });
  };

  return (
    <>
      <Select value={shown} onValueChange={choose} disabled={disabled}>
        <SelectTrigger id="chat-sent-file-destination" size="sm" aria-label={texts.destinationOf(file.name)} className={mergeClassNames('min-w-0', className)}>
          <SelectValue />
        </SelectTrigger>
        <SelectContent>
          {options.map((option) => (
            <SelectItem key={option.value} value={option.value} id={`chat-sent-file-destination-automation-${option.nodeId}`}>
              {option.label}
            </SelectItem>
          ))}
          {options.length === 0 && integrations.unavailable && (
            <SelectItem value={UNAVAILABLE_VALUE} disabled>
              {texts.automationsUnavailable}
            </SelectItem>
          )}
          <SelectItem value="document" disabled={projectId === null}>
            {texts.shortTarget('document')}
          </SelectItem>
          <SelectItem value="context">{texts.shortTarget('context')}</SelectItem>
          <SelectItem value="pending">{texts.shortTarget('pending')}</SelectItem>
        </SelectContent>
      </Select>
      {promoting && projectId !== null && (
        <PromoteToDocumentsDialog
          key={`${projectId}:${file.uploadId}`}
          projectId={projectId}
          name={file.name}
          texts={texts.promotion}
          onCancel={() => setPromoting(false)}
          onConfirm={(path) => {
            setPromoting(false);
            onChange({ kind: 'document', path });
          }}
        />
      )}
    </>
  );
}
