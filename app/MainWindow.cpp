// The main window: its controls, its creation and showing, the Convert button
// rule and the close query.
#include "app/MainWindow.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <algorithm>

#include "app/FormDesign.h"
#include "app/Resources.h"
#include "app/StartFiles.h"
#include "app/WxText.h"
#include "options/OptionsStore.h"
#include "platform/FileSystem.h"

namespace lorvane::app {

TLorvaneForm* LorvaneForm = nullptr;

namespace {

constexpr long kFormStyle =
    wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX | wxCLIP_CHILDREN;

wxBitmap PictureBitmap(EmbeddedPicture picture) {
  if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler());
  return wxBitmap::NewFromPNGData(picture.Data, picture.Size);
}

// The header picture at the window's scale.
wxBitmap HeaderBitmap(double scale) {
  wxBitmap bitmap = PictureBitmap(HeaderPicture());
  if (scale == 1.0 || !bitmap.IsOk()) return bitmap;
  wxImage image = bitmap.ConvertToImage();
  image.Rescale(Scaled(image.GetWidth(), scale), Scaled(image.GetHeight(), scale),
                wxIMAGE_QUALITY_HIGH);
  return wxBitmap(image);
}

wxIconBundle ProgramIcons() {
  wxIconBundle icons;
  for (std::size_t index = 0; index < kProgramIconCount; ++index) {
    wxIcon icon;
    icon.CopyFromBitmap(PictureBitmap(ProgramIcon(index)));
    if (icon.IsOk()) icons.AddIcon(icon);
  }
  return icons;
}

wxString InfoMemoText() {
  wxString text;
  for (std::size_t line = 0; line < kInfoMemoLines.size(); ++line) {
    if (line > 0) text += '\n';
    text += ToWx(kInfoMemoLines[line]);
  }
  return text;
}

// The window font's height from line to line, in pixels.
int LineHeight(wxWindow* window) {
  wxClientDC dc(window);
  dc.SetFont(window->GetFont());
  return dc.GetCharHeight();
}

}  // namespace

TLorvaneForm::TLorvaneForm(std::vector<std::string> parameters, const FormServices& services)
    : wxFrame(nullptr, wxID_ANY, ToWx(kFormCaption), wxDefaultPosition, wxDefaultSize, kFormStyle),
      parameters_(std::move(parameters)),
      messages_(services.Messages),
      chooser_(services.Chooser),
      shell_(services.Shell),
      placement_(services.Placement),
      optionsStore_(services.OptionsStore) {
  LorvaneForm = this;
  SetFont(wxFont(wxFontInfo(kFontPoints).FaceName(ToWx(kFontFace))));
  scale_ = TextScale(LineHeight(this));
  SetIcons(ProgramIcons());
  CreateMainMenu();
  CreateControls();
  SetClientSize(Scaled(kDesignClientWidth, scale_), Scaled(kDesignClientHeight, scale_));
  LayoutControls();

  AutoexecTimer.SetOwner(this);
  Bind(wxEVT_TIMER, &TLorvaneForm::AutoexecTimerTimer, this, AutoexecTimer.GetId());
  Bind(wxEVT_SHOW, &TLorvaneForm::FormShow, this);
  Bind(wxEVT_CLOSE_WINDOW, &TLorvaneForm::FormCloseQuery, this);
  Bind(wxEVT_SIZE, [this](wxSizeEvent&) { LayoutControls(); });
  GPSLogfileEdit->Bind(wxEVT_TEXT, &TLorvaneForm::GPSLogfileEditChange, this);
  // Enter in the file field presses the default button, but only while it
  // is enabled.
  GPSLogfileEdit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) {
    if (ConvertButton->IsEnabled()) ConvertButtonClick();
  });
  ConvertButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ConvertButtonClick(); });
  SelectFileButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { SelectFileButtonClick(); });

  FormCreate();
  // The first control in tab order has the focus when the window appears.
  GPSLogfileEdit->SetFocus();
  CentreOnScreen();
}

TLorvaneForm::~TLorvaneForm() {
  AutoexecTimer.Stop();
  if (LorvaneForm == this) LorvaneForm = nullptr;
}

void TLorvaneForm::CreateControls() {
  // Created in tab order after the controls that take no focus; the label
  // comes after the picture so that it is drawn over it.
  headerPicture_ = new wxStaticBitmap(this, wxID_ANY, HeaderBitmap(scale_));
  headerPicture_->SetName(ToWx(kHeaderPicture.Name));
  ParseLabel =
      new wxStaticText(this, wxID_ANY, ToWx(kParseLabelCaption), wxDefaultPosition, wxDefaultSize,
                       wxALIGN_RIGHT | wxST_NO_AUTORESIZE, ToWx(kParseLabel.Name));
  ParseLabel->SetForegroundColour(*wxWHITE);
  LogfileLabel = new wxStaticText(this, wxID_ANY, ToWx(kLogfileLabelCaption), wxDefaultPosition,
                                  wxDefaultSize, wxST_NO_AUTORESIZE, ToWx(kLogfileLabel.Name));

  GPSLogfileEdit =
      new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                     wxTE_PROCESS_ENTER, wxDefaultValidator, ToWx(kGPSLogfileEdit.Name));
  ConvertButton = new wxButton(this, wxID_ANY, ToWx(kConvertCaption), wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, ToWx(kConvertButton.Name));
  ConvertButton->SetDefault();
  SelectFileButton =
      new wxButton(this, wxID_ANY, ToWx(kSelectFileCaption), wxDefaultPosition, wxDefaultSize,
                   wxBU_EXACTFIT, wxDefaultValidator, ToWx(kSelectFileButton.Name));
  InfoMemo = new wxTextCtrl(this, wxID_ANY, InfoMemoText(), wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP | wxTE_NO_VSCROLL,
                            wxDefaultValidator, ToWx(kInfoMemo.Name));
}

void TLorvaneForm::LayoutControls() {
  if (ConvertButton == nullptr) return;
  const wxSize client = GetClientSize();
  const std::pair<wxWindow*, const ControlPlace*> controls[] = {
      {headerPicture_, &kHeaderPicture},
      {ParseLabel, &kParseLabel},
      {InfoMemo, &kInfoMemo},
      {LogfileLabel, &kLogfileLabel},
      {GPSLogfileEdit, &kGPSLogfileEdit},
      {SelectFileButton, &kSelectFileButton},
      {ConvertButton, &kConvertButton},
  };
  for (const auto& [window, place] : controls) {
    Rect rect = PlaceControl(*place, scale_, client.GetWidth(), client.GetHeight());
    // The label sizes itself to its caption, as designed; this toolkit's
    // text can come out a pixel wider than the design's.
    if (window == LogfileLabel) rect.Width = std::max(rect.Width, window->GetBestSize().GetWidth());
    window->SetSize(rect.Left, rect.Top, rect.Width, rect.Height);
  }
}

void TLorvaneForm::FormCreate() {
  GPSLogfileEdit->SetValue(wxEmptyString);
  if (const std::optional<std::string> log = StartLogFile(parameters_)) {
    state_.ExpectCommandLineLog();
    GPSLogfileEdit->SetValue(PathToWx(*log));
    ConvertButton->Disable();
  }
  AcceptDroppedFiles(this);
  options::LoadOptions(options_, optionsStore_);
  ShowOptionMarks();
}

// Drops reach only the window that accepts them and do not travel on to its
// parent, so every control accepts them for the window.
void TLorvaneForm::AcceptDroppedFiles(wxWindow* window) {
  window->DragAcceptFiles(true);
  window->Bind(wxEVT_DROP_FILES, &TLorvaneForm::FileIsDropped, this);
  if (window != this) return;
  for (wxWindow* child : GetChildren()) AcceptDroppedFiles(child);
}

void TLorvaneForm::FormShow(wxShowEvent& event) {
  event.Skip();
  if (!event.IsShown()) return;
  ApplyConvertButtonRule();
  // The command-line log is converted once the window is on the screen.
  if (state_.CommandLineLogPending() && !AutoexecTimer.IsRunning()) {
    AutoexecTimer.StartOnce(kAutoexecIntervalMs);
  }
}

void TLorvaneForm::GPSLogfileEditChange(wxCommandEvent&) { ApplyConvertButtonRule(); }

void TLorvaneForm::ApplyConvertButtonRule() {
  // A running conversion keeps the button off until its end step.
  ConvertButton->Enable(!state_.Converting() && platform::RegularFileExists(FieldText()));
}

std::string TLorvaneForm::FieldText() const { return PathFromWx(GPSLogfileEdit->GetValue()); }

void TLorvaneForm::FormCloseQuery(wxCloseEvent&) {
  options::SaveOptions(options_, optionsStore_);
  // A running command finishes first; the window closes when it has.
  if (state_.RequestClose()) EndProgram();
}

void TLorvaneForm::EndProgram() {
  if (!state_.BeginEnding()) return;
  AutoexecTimer.Stop();
  Destroy();
}

}  // namespace lorvane::app
