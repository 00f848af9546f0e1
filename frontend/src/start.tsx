import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
// The frame hands every workspace's texts to the translation library first.
import './app/texts';
import { App } from './app/App';
import { initI18n } from './i18n/setup';
import { installFocusRescue } from './shared/focusRescue';
import { releaseRemovedSubtrees } from './shared/releaseRemoved';

// Texts must be in place before the first render: initialisation is synchronous.
initI18n();

// Dialogs and exports are placed outside the frame's root, so the whole body is watched.
releaseRemovedSubtrees(document.body);

const root = document.getElementById('root');
if (!root) throw new Error('Tevrando Desktop root element is missing');
installFocusRescue(root);
createRoot(root).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
