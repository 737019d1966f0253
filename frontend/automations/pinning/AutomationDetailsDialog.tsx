// Edits an automation's name and description. The name is required; while the save runs nothing
// dismisses the dialog, and a failed save shows its message in the dialog.
import { useEffect, useId, useRef, useState } from 'react';
import { useDialogWork } from '../../chat';
import { apiRoute, requestApiJson } from '../../platform/api';
import { invalidateProjectAutomations } from '../../platform/cache';
import { fieldsOf, isText, requireRecord } from '../../platform/records';
import { Alert, AlertDescription, Button, DialogCloseButton, DialogSurface, Input, Label, Textarea, useModalDialog } from '../../platform/ui';
import { readAutomationSummary, type AutomationSummary } from '../automationsClient';
import type { AutomationDetails } from './pinnedAutomations';

const TEXTS = {
  heading: 'Automation details',
  close: 'Close',
  name: 'Name',
  description: 'Description',
  empty: 'The name cannot be empty.',
  failed: 'Could not update the automation details.',
  cancel: 'Cancel',
  save: 'Save',
  saving: 'Saving…',
} as const;

/** PATCH projects/{projectId}/automations/{automationId}; the project's automation lists reload after. */
export async function updateAutomationDetails(projectId: string, automationId: string, details: AutomationDetails): Promise<AutomationSummary> {
  const updated = await requestApiJson(apiRoute('projects', projectId, 'automations', automationId), {
    method: 'PATCH',
    json: details,
    readError: async (answer) => {
      const { message } = fieldsOf(answer === null ? null : await answer.json().catch(() => null));
      return new Error(isText(message) && message.trim() !== '' ? message : TEXTS.failed);
    },
    parse: requireRecord(readAutomationSummary),
  });
  invalidateProjectAutomations(projectId);
  return updated;
}

export interface AutomationDetailsTarget {
  id: string;
  projectId: string;
  name: string;
  description: string;
}

export interface AutomationDetailsDialogProps {
  automation: AutomationDetailsTarget | null;
  onClose: () => void;
  onSave: (id: string, details: AutomationDetails) => Promise<unknown>;
  testIdPrefix: string;
}

export function AutomationDetailsDialog({ automation, onClose, onSave, testIdPrefix }: AutomationDetailsDialogProps) {
  const dialogRef = useModalDialog(automation !== null);
  const nameRef = useRef<HTMLInputElement>(null);
  const titleId = useId();
  const nameId = useId();
  const descriptionId = useId();
  const automationId = automation?.id ?? null;
  const work = useDialogWork(automationId);
  const [name, setName] = useState(automation?.name ?? '');
  const [description, setDescription] = useState(automation?.description ?? '');
  const [shownId, setShownId] = useState(automationId);
  if (shownId !== automationId) {
    setShownId(automationId);
    setName(automation?.name ?? '');
    setDescription(automation?.description ?? '');
  }
  useEffect(() => {
    if (automationId === null) return;
    const frame = requestAnimationFrame(() => nameRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, [automationId]);

  const close = () => {
    if (!work.busy) onClose();
  };
  const save = async () => {
    if (automation === null || work.busy) return;
    if (name.trim() === '') {
      work.setError(TEXTS.empty);
      return;
    }
    if (await work.run(() => onSave(automation.id, { name: name.trim(), description }), TEXTS.failed)) onClose();
  };
  const id = (part: string) => `${testIdPrefix}-${part}`;

  return (
    <DialogSurface ref={dialogRef} aria-labelledby={titleId} onDismiss={close} isDismissDisabled={work.busy} data-testid={id('dialog')}>
      {automation && (
        <form
          className="flex flex-col gap-(--modal-space)"
          noValidate
          onSubmit={(event) => {
            event.preventDefault();
            void save();
          }}
        >
          <h2 id={titleId} className="pr-(--modal-close-clearance) text-base leading-5 font-medium">
            {TEXTS.heading}
          </h2>
          <DialogCloseButton type="button" aria-label={TEXTS.close} disabled={work.busy} onClick={close} data-testid={id('close')} />
          <div className="flex flex-col gap-2">
            <Label htmlFor={nameId}>{TEXTS.name}</Label>
            <Input ref={nameRef} id={nameId} value={name} onChange={(event) => setName(event.target.value)} data-testid={id('name')} />
          </div>
          <div className="flex flex-col gap-2">
            <Label htmlFor={descriptionId}>{TEXTS.description}</Label>
            <Textarea id={descriptionId} rows={3} value={description} onChange={(event) => setDescription(event.target.value)} data-testid={id('description')} />
          </div>
          {work.error !== null && (
            <Alert variant="destructive" data-testid={id('error')}>
              <AlertDescription>{work.error}</AlertDescription>
            </Alert>
          )}
          <div className="flex justify-end gap-(--modal-action-gap)">
            <Button type="button" variant="outline" disabled={work.busy} onClick={close} data-testid={id('cancel')}>
              {TEXTS.cancel}
            </Button>
            <Button type="submit" disabled={work.busy} data-testid={id('save')}>
              {work.busy ? TEXTS.saving : TEXTS.save}
            </Button>
          </div>
        </form>
      )}
    </DialogSurface>
  );
}
