// The fields of the create and edit dialogs: the name with the icon picker in one field-like
// group, and the optional description.
import { useId, type KeyboardEvent, type Ref } from 'react';
import { useTexts } from '../../platform/i18n';
import { InputGroup, InputGroupInput, Label, Textarea, type ProjectAppearance } from '../../platform/ui';
import { ProjectAppearancePicker } from './ProjectAppearancePicker';
import type { ProjectForm } from './projectFormWorkflows';

export interface ProjectDetailsFieldsProps {
  form: ProjectForm;
  onNameChange: (name: string) => void;
  onDescriptionChange: (description: string) => void;
  onAppearanceChange: (appearance: ProjectAppearance | null) => void;
  /** Enter in the name field (not while composing text). */
  onSubmitName: () => void;
  disabled: boolean;
  nameRef?: Ref<HTMLInputElement>;
  namePlaceholder?: string;
  nameMaxLength?: number;
  descriptionMaxLength?: number;
  /** Labels in place of the projects' own (the project chooser's dialog has its texts). */
  labels?: { name: string; description: string; descriptionPlaceholder: string };
}

export function ProjectDetailsFields({
  form,
  onNameChange,
  onDescriptionChange,
  onAppearanceChange,
  onSubmitName,
  disabled,
  nameRef,
  namePlaceholder,
  nameMaxLength,
  descriptionMaxLength,
  labels,
}: ProjectDetailsFieldsProps) {
  const { t } = useTexts('projects');
  const nameId = useId();
  const descriptionId = useId();
  // Enter sends the form even while its button is disabled for a blank name, so that the blank
  // name is answered with its error.
  const submitOnEnter = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
    event.preventDefault();
    onSubmitName();
  };
  return (
    <div className="flex flex-col gap-(--modal-field-gap)">
      <div className="flex flex-col gap-(--modal-label-gap)">
        <Label htmlFor={nameId}>{labels?.name ?? t('fields.name')}</Label>
        <InputGroup aria-label={t('fields.nameAndIcon')}>
          <ProjectAppearancePicker value={form.appearance} onChange={onAppearanceChange} disabled={disabled} isGrouped />
          <InputGroupInput
            id={nameId}
            ref={nameRef}
            value={form.name}
            required
            maxLength={nameMaxLength}
            placeholder={namePlaceholder}
            readOnly={disabled}
            onChange={(event) => onNameChange(event.target.value)}
            onKeyDown={submitOnEnter}
          />
        </InputGroup>
      </div>
      <div className="flex flex-col gap-(--modal-label-gap)">
        <Label htmlFor={descriptionId}>{labels?.description ?? t('fields.description')}</Label>
        <Textarea
          id={descriptionId}
          rows={3}
          value={form.description}
          maxLength={descriptionMaxLength}
          placeholder={labels?.descriptionPlaceholder ?? t('fields.descriptionPlaceholder')}
          readOnly={disabled}
          onChange={(event) => onDescriptionChange(event.target.value)}
        />
      </div>
    </div>
  );
}
