// A labelled password input with a button that shows or hides what was typed.
import { Eye, EyeOff } from 'lucide-react';
import { useState } from 'react';
import { useTexts } from '../../platform/i18n';
import { InputGroup, InputGroupButton, InputGroupInput, Label } from '../../platform/ui';

export interface PasswordFieldProps {
  id: string;
  label: string;
  autoComplete: 'current-password' | 'new-password';
  value: string;
  onChange: (value: string) => void;
}

export function PasswordField({ id, label, autoComplete, value, onChange }: PasswordFieldProps) {
  const { t } = useTexts('common');
  const [visible, setVisible] = useState(false);
  return (
    <div data-slot="password-field" className="grid gap-1.5">
      <Label htmlFor={id}>{label}</Label>
      <InputGroup>
        <InputGroupInput
          id={id}
          type={visible ? 'text' : 'password'}
          autoComplete={autoComplete}
          required
          placeholder={t('password.placeholder')}
          value={value}
          onChange={(event) => onChange(event.target.value)}
        />
        <InputGroupButton
          type="button"
          aria-label={visible ? t('password.hide') : t('password.show')}
          onClick={() => setVisible((shown) => !shown)}
        >
          {visible ? <EyeOff aria-hidden="true" /> : <Eye aria-hidden="true" />}
        </InputGroupButton>
      </InputGroup>
    </div>
  );
}
