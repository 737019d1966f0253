import type { common as english } from '../en/common';
import type { Translation } from '../translation';

export const common: Translation<typeof english> = {
  toasts: {
    areaLabel: 'Notifiche',
    dismiss: 'Chiudi notifica',
  },
  organizationSwitch: {
    switching: 'Apertura del progetto in {name}…',
    switched: 'Ora sei in {name}',
    failed: 'Impossibile aprire il progetto in {name}',
    failedDescription: 'Continui a lavorare nella tua organizzazione attuale.',
    retry: 'Riprova',
  },
};
