// Asks a prompt's variables before it goes into the composer: one field per variable, Enter to the
// next field or, from the last, to insert; "reconciliation" offers the context's automations.
import { useId, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
import { domainVariableOptions, fillPromptVariables, type PromptVariable } from '../../agents/contracts';
import { Button } from '../../platform/ui';
import { useComposerRuntime } from '../runtime/ChatRuntimeProvider';
import type { PromptContextSlot } from '../runtime/threadSlots';
import { replaceComposerToken, type PromptQuestion } from './commandMenu';
import { composerAreaOf, useMenuPlacement } from './ComposerTriggerPopover';

export const PROMPT_VARIABLE_VALUE_MAX = 500;
export const VARIABLE_OPTIONS_SHOWN = 6;
const FILL_EVERY_FIELD = 'Fill in every field';

/** A variable's name with its runs of "-" and "_" shown as spaces. */
export const variableLabel = (name: string): string => name.replace(/[-_]+/g, ' ');

export function matchingVariableOptions(options: readonly { id: string; name: string }[], text: string): { id: string; name: string }[] {
  const lowered = text.toLowerCase();
  return options.filter((option) => option.name.toLowerCase().includes(lowered)).slice(0, VARIABLE_OPTIONS_SHOWN);
}

interface FieldProps {
  variable: PromptVariable;
  options: readonly { id: string; name: string }[] | null;
  value: string;
  autoFocus: boolean;
  onChange: (value: string) => void;
  /** Enter in the field; `chosen` is the option it just took, not yet in the form's values. */
  onEnter: (chosen?: string) => void;
  inputRef: (element: HTMLInputElement | null) => void;
}

function VariableField({ variable, options, value, autoFocus, onChange, onEnter, inputRef }: FieldProps) {
  const id = useId();
  const [open, setOpen] = useState(false);
  const [highlight, setHighlight] = useState(0);
  const shown = useMemo(() => (options ? matchingVariableOptions(options, value) : []), [options, value]);
  const listOpen = open && shown.length > 0;
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (options && (event.key === 'ArrowDown' || event.key === 'ArrowUp')) {
      event.preventDefault();
      if (!open) setOpen(true);
      else if (shown.length > 0) setHighlight((current) => (current + (event.key === 'ArrowDown' ? 1 : shown.length - 1)) % shown.length);
      return;
    }
    if (event.key !== 'Enter' || event.nativeEvent.isComposing) return;
    event.preventDefault();
    const chosen = listOpen ? shown[Math.min(highlight, shown.length - 1)] : undefined;
    if (chosen) onChange(chosen.name);
    setOpen(false);
    onEnter(chosen?.name);
  };
  return (
    <div className="relative flex flex-col gap-1">
      <label htmlFor={id} className="text-xs font-medium">
        {variableLabel(variable.name)}
      </label>
      <input
        id={id}
        ref={inputRef}
        autoFocus={autoFocus}
        value={value}
        maxLength={PROMPT_VARIABLE_VALUE_MAX}
        placeholder={variable.help ?? (options ? 'Search or type' : undefined)}
        autoComplete="off"
        role={options ? 'combobox' : undefined}
        aria-expanded={options ? listOpen : undefined}
        aria-controls={options ? `${id}-options` : undefined}
        onFocus={() => setOpen(true)}
        onBlur={() => setOpen(false)}
        onChange={(event) => {
          onChange(event.target.value);
          setOpen(true);
          setHighlight(0);
        }}
        onKeyDown={onKeyDown}
        className="h-8 rounded-control border border-input bg-background px-2 text-sm outline-none focus-visible:ring-2 focus-visible:ring-ring"
      />
      {listOpen ? (
        <ul id={`${id}-options`} role="listbox" className="absolute top-full z-10 mt-1 w-full rounded-sm border border-border bg-popover p-1 shadow-elev-2">
          {shown.map((option, index) => (
            <li
              key={option.id}
              role="option"
              aria-selected={index === highlight}
              onMouseDown={(event) => {
                event.preventDefault();
                onChange(option.name);
                setOpen(false);
              }}
              className={index === highlight ? 'rounded-sm bg-accent px-2 py-1 text-sm' : 'px-2 py-1 text-sm'}
            >
              {option.name}
            </li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}

export interface PromptVariablesFormProps {
  promptName: string;
  variables: readonly PromptVariable[];
  context: PromptContextSlot | undefined;
  onSubmit: (values: Record<string, string>) => void;
  onCancel: () => void;
}

export function PromptVariablesForm({ promptName, variables, context, onSubmit, onCancel }: PromptVariablesFormProps) {
  const headingId = useId();
  const [values, setValues] = useState<Record<string, string>>({});
  const fields = useRef<(HTMLInputElement | null)[]>([]);
  const isComplete = (given: Record<string, string>) => variables.every((variable) => (given[variable.name] ?? '').trim() !== '');
  const complete = isComplete(values);
  const submit = (given: Record<string, string> = values) => {
    if (!isComplete(given)) return;
    onSubmit(Object.fromEntries(variables.map((variable) => [variable.name, (given[variable.name] ?? '').trim()])));
  };
  return (
    <form
      aria-labelledby={headingId}
      data-testid="prompt-variables-form"
      className="flex flex-col gap-2 rounded-surface border border-border bg-popover p-3 text-popover-foreground shadow-elev-2"
      onSubmit={(event) => {
        event.preventDefault();
        submit();
      }}
      onKeyDown={(event) => {
        if (event.key !== 'Escape') return;
        event.preventDefault();
        event.stopPropagation();
        onCancel();
      }}
    >
      <h2 id={headingId} aria-label={`Fill in /${promptName}`} className="text-sm font-semibold">
        /{promptName}
      </h2>
      <p className="text-xs text-muted-foreground">Fill in the details. Enter moves to the next field, Esc cancels.</p>
      {variables.map((variable, index) => (
        <VariableField
          key={variable.name}
          variable={variable}
          options={context ? domainVariableOptions(variable, context) : null}
          value={values[variable.name] ?? ''}
          autoFocus={index === 0}
          inputRef={(element) => {
            fields.current[index] = element;
          }}
          onChange={(value) => setValues((current) => ({ ...current, [variable.name]: value }))}
          onEnter={(chosen) => {
            const next = fields.current[index + 1];
            if (next) next.focus();
            else submit(chosen === undefined ? values : { ...values, [variable.name]: chosen });
          }}
        />
      ))}
      <div className="flex justify-end gap-2">
        <Button type="button" variant="ghost" size="sm" onClick={onCancel}>
          Cancel
        </Button>
        <span title={complete ? undefined : FILL_EVERY_FIELD}>
          <Button type="submit" size="sm" disabled={!complete}>
            Insert
          </Button>
        </span>
      </div>
    </form>
  );
}

export interface AskedPromptVariablesProps {
  question: PromptQuestion;
  context: PromptContextSlot | undefined;
  editor: HTMLElement | null;
  onDone: () => void;
}

/** The form of a chosen prompt, over the composer: inserting fills the prompt in place of its chip, cancelling removes the chip. */
export function AskedPromptVariables({ question, context, editor, onDone }: AskedPromptVariablesProps) {
  const composer = useComposerRuntime();
  const placement = useMenuPlacement(composerAreaOf(editor));
  const finish = (replacement: string) => {
    composer.setText(replaceComposerToken(composer.getState().text, question.token, replacement));
    onDone();
    editor?.focus({ preventScroll: true });
  };
  if (placement === null) return null;
  const position = placement.side === 'above' ? { bottom: placement.offset } : { top: placement.offset };
  return createPortal(
    <div style={{ position: 'fixed', left: placement.left, width: placement.width, ...position }} className="z-50">
      <PromptVariablesForm
        promptName={question.name}
        variables={question.asked}
        context={context}
        onSubmit={(values) => finish(fillPromptVariables(question.body, { ...question.systemValues, ...values }))}
        onCancel={() => finish('')}
      />
    </div>,
    document.body,
  );
}
