// The sign-in methods of the security page with what the user can do about each: the Google and
// password rows with their buttons, the verification e-mail for an address not yet verified, and
// the form of the open change (confirm the identity, then make the change). The page makes it anew
// for each user.
import { KeyRound } from 'lucide-react';
import { useEffect, useId, useRef, type ReactNode, type SubmitEvent } from 'react';
import { useTexts } from '../../platform/i18n';
import { usePageShown } from '../../platform/routing';
import { Alert, Button, Input, Label } from '../../platform/ui';
import { GoogleLogo } from '../signIn/GoogleLogo';
import { MethodStatusBadge } from './MethodStatusBadge';
import {
  actionButtonsView,
  actionFormView,
  googleStatus,
  passwordStatus,
  type ActionFormView,
  type ActionMessage,
  type PasswordField,
} from './signInMethodActionsState';
import type { SignInMethods } from './signInMethods';
import { useSignInMethodActions, type SignInMethodActionsDriver } from './useSignInMethodActions';

export interface SignInMethodActionsProps {
  methods: SignInMethods;
  /** The account's e-mail address, where the verification e-mail goes. */
  email: string;
  /** Loads the methods again after a change. */
  reloadMethods: () => void;
}

interface MethodRowProps {
  icon: ReactNode;
  name: string;
  description: string;
  status: ReactNode;
  action: ReactNode;
}

function MethodRow({ icon, name, description, status, action }: MethodRowProps) {
  return (
    <li data-slot="sign-in-method" className="flex flex-wrap items-center gap-x-4 gap-y-2 py-3 first:pt-0">
      <div className="flex min-w-0 flex-1 items-start gap-3">
        <span aria-hidden="true" className="mt-0.5 flex size-8 shrink-0 items-center justify-center rounded-md border border-border bg-background">
          {icon}
        </span>
        <div className="flex min-w-0 flex-col gap-0.5">
          <span className="flex flex-wrap items-center gap-2 text-sm font-medium">
            {name}
            {status}
          </span>
          <span className="text-sm text-muted-foreground">{description}</span>
        </div>
      </div>
      {action}
    </li>
  );
}

export function SignInMethodActions({ methods, email, reloadMethods }: SignInMethodActionsProps) {
  const { t } = useTexts('settings');
  const actions = useSignInMethodActions(methods, email, reloadMethods);
  const { state, busy, open } = actions;
  const buttons = actionButtonsView(methods, busy);
  const form = actionFormView(methods, state, busy);
  const google = googleStatus(methods);
  const password = passwordStatus(methods);
  const messageText = (message: ActionMessage) => ('key' in message ? t(`security.actions.${message.key}`) : message.text);

  const googleButton =
    buttons.google === null ? null : buttons.google.opens === 'disconnect-google' ? (
      <Button
        variant="ghost"
        size="sm"
        className="text-destructive hover:text-destructive"
        disabled={buttons.google.disabled}
        title={buttons.google.title === null ? undefined : t(`security.actions.${buttons.google.title}`)}
        onClick={() => open('disconnect-google')}
      >
        {t('security.actions.disconnectGoogle')}
      </Button>
    ) : (
      <Button variant="secondary" size="sm" disabled={buttons.google.disabled} onClick={() => open('connect-google')}>
        {t('security.actions.connectGoogle')}
      </Button>
    );

  return (
    <div data-slot="sign-in-method-actions" className="flex flex-col gap-4">
      <ul className="flex flex-col divide-y divide-border">
        <MethodRow
          icon={<GoogleLogo className="size-4" />}
          name={t('security.google.name')}
          description={t('security.google.description')}
          status={<MethodStatusBadge positive={google.positive}>{t(`security.status.${google.text}`)}</MethodStatusBadge>}
          action={googleButton}
        />
        <MethodRow
          icon={<KeyRound className="size-4 text-muted-foreground" />}
          name={t('security.password.name')}
          description={t('security.password.description')}
          status={<MethodStatusBadge positive={password.positive}>{t(`security.status.${password.text}`)}</MethodStatusBadge>}
          action={
            <Button variant="secondary" size="sm" disabled={buttons.password.disabled} onClick={() => open('password')}>
              {t(`security.actions.${buttons.password.label}`)}
            </Button>
          }
        />
      </ul>
      {buttons.setPasswordFirst ? <p className="text-sm text-muted-foreground">{t('security.actions.setPasswordFirst')}</p> : null}
      {buttons.verifyEmail === null ? null : (
        <div className="flex flex-col items-start gap-2 rounded-md border border-border p-3">
          <p className="text-sm">{t('security.actions.verifyFirst')}</p>
          <Button variant="secondary" size="sm" disabled={buttons.verifyEmail.disabled} onClick={actions.verifyEmail}>
            {t('security.actions.verifyEmail')}
          </Button>
        </div>
      )}
      {state.error === null ? null : <Alert variant="destructive">{messageText(state.error)}</Alert>}
      {state.notice === null && state.mailboxAddress === null ? null : (
        <div className="flex flex-col gap-1">
          {state.notice === null ? null : <output className="text-sm text-muted-foreground">{messageText(state.notice)}</output>}
          {state.mailboxAddress === null ? null : (
            <a href={state.mailboxAddress} target="_blank" rel="noreferrer" className="w-fit text-sm font-medium text-primary-ink underline-offset-4 hover:underline">
              {t('security.actions.openDevEmail')}
            </a>
          )}
        </div>
      )}
      {form === null ? null : <ActionForm form={form} actions={actions} />}
    </div>
  );
}

function PasswordInput({ field, label, autoComplete, value, describedBy, onChange }: {
  field: PasswordField;
  label: string;
  autoComplete: string;
  value: string;
  describedBy?: string;
  onChange: (field: PasswordField, value: string) => void;
}) {
  const id = useId();
  return (
    <div className="flex flex-col gap-1.5">
      <Label htmlFor={id}>{label}</Label>
      <Input
        id={id}
        type="password"
        required
        autoComplete={autoComplete}
        value={value}
        aria-describedby={describedBy}
        onChange={(event) => onChange(field, event.target.value)}
        className="sm:max-w-sm"
      />
    </div>
  );
}

function ActionForm({ form, actions }: { form: ActionFormView; actions: SignInMethodActionsDriver }) {
  const { t } = useTexts('settings');
  const titleId = useId();
  const hintId = useId();
  const { state, setField } = actions;
  const formRef = useRef<HTMLFormElement>(null);
  // Each stage of the form (confirm, then change) starts at its first field, or its first button;
  // the field that held the focus may be gone with the stage before. A form open on arrival (back
  // from Google) on a page still covered takes the focus when the page is shown.
  const shown = usePageShown();
  useEffect(() => {
    if (shown) formRef.current?.querySelector<HTMLElement>('input, button:enabled')?.focus();
  }, [state.open, form.title, shown]);
  const submit = (event: SubmitEvent<HTMLFormElement>) => {
    event.preventDefault();
    if (form.submit !== null && !form.submit.disabled) actions.submit();
  };
  return (
    <form ref={formRef} data-slot="sign-in-method-form" aria-labelledby={titleId} onSubmit={submit} className="flex flex-col gap-4 rounded-md border border-border bg-muted/40 p-4">
      <div className="flex flex-col gap-1">
        <h3 id={titleId} className="text-sm font-semibold">
          {t(`security.actions.${form.title}`)}
        </h3>
        {form.hint === null || form.newPassword ? null : (
          <p id={hintId} className="text-sm text-muted-foreground">
            {t(`security.actions.${form.hint}`)}
          </p>
        )}
        {form.note === null ? null : <p className="text-sm text-muted-foreground">{t(`security.actions.${form.note}`)}</p>}
      </div>
      {form.currentPassword ? (
        <PasswordInput
          field="currentPassword"
          label={t('security.actions.currentPassword')}
          autoComplete="current-password"
          value={state.currentPassword}
          onChange={setField}
        />
      ) : null}
      {form.newPassword ? (
        <>
          <div className="flex flex-col gap-1.5">
            <PasswordInput field="newPassword" label={t('security.actions.newPassword')} autoComplete="new-password" value={state.newPassword} describedBy={hintId} onChange={setField} />
            <p id={hintId} className="text-xs text-muted-foreground">
              {t('security.actions.passwordHint')}
            </p>
          </div>
          <PasswordInput
            field="confirmPassword"
            label={t('security.actions.confirmPassword')}
            autoComplete="new-password"
            value={state.confirmPassword}
            onChange={setField}
          />
        </>
      ) : null}
      <div className="flex flex-wrap items-center gap-2">
        {form.submit === null ? null : (
          <Button type="submit" size="sm" variant={form.submit.destructive ? 'destructive' : 'default'} disabled={form.submit.disabled}>
            {t(`security.actions.${form.submit.label}`)}
          </Button>
        )}
        {form.confirmWithGoogle ? (
          <Button type="button" size="sm" variant="secondary" disabled={actions.busy} onClick={actions.confirmWithGoogle}>
            <GoogleLogo className="size-4" />
            {t('security.actions.confirmWithGoogle')}
          </Button>
        ) : null}
        <Button type="button" size="sm" variant="ghost" onClick={() => actions.open(null)}>
          {t('security.actions.cancel')}
        </Button>
      </div>
    </form>
  );
}
