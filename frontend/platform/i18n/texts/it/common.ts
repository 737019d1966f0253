import type { common as english } from '../en/common';
import type { Translation } from '../translation';

export const common: Translation<typeof english> = {
  identity: {
    roleAdmin: 'Amministratore',
    roleMember: 'Membro',
  },
  toasts: {
    areaLabel: 'Notifiche',
    dismiss: 'Chiudi notifica',
  },
  desktopUpdate: {
    downloading: 'Download dell’aggiornamento…',
    downloadingPercent: 'Download dell’aggiornamento · {percent}%',
    installing: 'Installazione dell’aggiornamento…',
    restarting: 'Riavvio in corso…',
    restartToFinish: 'Riavvia per completare l’aggiornamento',
    updateTo: 'Aggiorna alla versione {version}',
    shortPercent: '{percent}%',
    shortUpdating: 'Aggiornamento',
    shortRestart: 'Riavvia',
    shortUpdate: 'Aggiorna',
    installFailed: 'Impossibile installare l’aggiornamento. Riprova.',
    restartFailed: 'Impossibile riavviare. Chiudi e riapri Quarlent per completare l’aggiornamento.',
  },
  organizationSwitch: {
    switching: 'Apertura del progetto in {name}…',
    switched: 'Ora sei in {name}',
    failed: 'Impossibile aprire il progetto in {name}',
    failedDescription: 'Continui a lavorare nella tua organizzazione attuale.',
    retry: 'Riprova',
  },
  password: {
    placeholder: 'La tua password',
    show: 'Mostra password',
    hide: 'Nascondi password',
  },
  workspaceSplit: {
    resizeLabel: 'Ridimensiona il pannello',
    resizeTooltip: 'trascina per ridimensionare',
    maximize: 'Ingrandisci il pannello',
    restore: 'Ripristina la chat',
    hide: 'Nascondi il pannello contestuale',
    hideTooltip: 'Nascondi il pannello',
  },
  chatCancellation: {
    failed: "Impossibile confermare l'interruzione",
    retry: "Premi di nuovo Interrompi. L'agente potrebbe essere ancora in esecuzione.",
    retryAction: 'Riprova',
  },
};
